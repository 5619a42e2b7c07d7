#pragma once

#include <QDialog>

class CAppSettings;
class QCheckBox;

// "Options": what the user may change of the program's behaviour; for now whether to ask
// before what plays is stopped for another stream. OK stores it, Cancel leaves it.
class COptionsDlg : public QDialog {
    Q_OBJECT

public:
    COptionsDlg(CAppSettings& settings, QWidget* parent);

    QCheckBox* AskBeforeReplacingBox() const { return m_pAskReplace; }

    void accept() override;

private:
    CAppSettings& m_settings;
    QCheckBox* m_pAskReplace;
};
