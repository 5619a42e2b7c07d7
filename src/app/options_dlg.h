#pragma once

#include <QDialog>

class CAppSettings;
class QCheckBox;
class QSpinBox;

// "Options": what the user may change of the program's behaviour: whether to ask before what
// plays is stopped for another stream, whether the desktop is told of each new song, and how
// much of a live stream is kept to go back in.
// OK stores them, Cancel leaves them.
class COptionsDlg : public QDialog {
    Q_OBJECT

public:
    COptionsDlg(CAppSettings& settings, QWidget* parent);

    QCheckBox* AskBeforeReplacingBox() const { return m_pAskReplace; }
    QCheckBox* SongNoticesBox() const { return m_pSongNotices; }
    QSpinBox* TimeShiftMinutesBox() const { return m_pTimeShiftMinutes; }
    QSpinBox* TimeShiftMiBBox() const { return m_pTimeShiftMiB; }

    void accept() override;

private:
    QWidget* CreateTimeShiftGroup();

    CAppSettings& m_settings;
    QCheckBox* m_pAskReplace;
    QCheckBox* m_pSongNotices;
    QSpinBox* m_pTimeShiftMinutes = nullptr;
    QSpinBox* m_pTimeShiftMiB = nullptr;
};
