#include "app/splash_dlg.h"

#include "skin/skin_resource_ids.h"

CSplashDlg::CSplashDlg(QWidget* parent) : CSkinableDialog(kTemplateId, parent) {
    // A tool window of its own: it floats over the main window without a task-bar entry.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    ApplySkin(kBmpSplash, QColor(255, 0, 255));
}
