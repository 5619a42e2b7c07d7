#pragma once

#include <QDialog>

class CAppSettings;
class QCheckBox;

// "Options": what the user may change of the program's behaviour: whether to ask before what
// plays is stopped for another stream, and whether the desktop is told of each new song.
// OK stores them, Cancel leaves them.
class COptionsDlg : public QDialog {
    Q_OBJECT

public:
    COptionsDlg(CAppSettings& settings, QWidget* parent);

    QCheckBox* AskBeforeReplacingBox() const { return m_pAskReplace; }
    QCheckBox* SongNoticesBox() const { return m_pSongNotices; }

    void accept() override;

private:
    CAppSettings& m_settings;
    QCheckBox* m_pAskReplace;
    QCheckBox* m_pSongNotices;
};
