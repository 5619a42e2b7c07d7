#pragma once

#include "skin/bk_dialog_st.h"

class CLaunchRecorder;

// One window with every skinned control of the program: the main window's buttons, every
// button's four images, the transport bar with its slider, the player screen's welcome face,
// labels in each mode, a sorted station list and the start-up splash.
class CGalleryWindow : public CBkDialogST {
    Q_OBJECT

public:
    explicit CGalleryWindow(QWidget* parent = nullptr);
    ~CGalleryWindow() override;

private:
    void AddMainColumn();
    void AddStateSheet();
    void AddTransportBar();
    void AddPlayerScreen();
    void AddLabels();
    void AddList();
    void AddSplash();
    void AddPanelButtons();

    CLaunchRecorder* m_pLauncher;    // links in the gallery open nothing
    CBkDialogST* m_pMain = nullptr;  // laid out as the program's main window
};
