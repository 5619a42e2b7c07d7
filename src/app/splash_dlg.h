#pragma once

#include "skin/skinable_dialog.h"

// The start-up splash: a shaped window asking the user to wait while the station list loads.
// Enter and Escape do not close it; the main window ends it after the catalogue has loaded.
class CSplashDlg : public CSkinableDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 221;

    explicit CSplashDlg(QWidget* parent = nullptr);

protected:
    void accept() override {}
    void reject() override {}
};
