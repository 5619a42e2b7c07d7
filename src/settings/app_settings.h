#pragma once

#include <QString>

#include <cstdint>

#include "settings/player_detection.h"

class CLauncher;
class CMachineStore;

// The user's settings and a few facts about the machine. The settings live as 32-bit
// values in the machine store under "SOFTWARE\Quorvane\Zentavo"; a missing value is written
// back with its default when the settings load. Also carries the launchers of the program's
// own pages, which go to the desktop's default browser.
class CAppSettings {
public:
    // The store and launcher must outlive the settings. programDirectory (with its trailing
    // separator) is where the local help lies; empty means the running program's folder.
    CAppSettings(CMachineStore& store, CLauncher& launcher, QString programDirectory = {});

    // Fills every member: system drive, player detection, then the stored values.
    void Load();

    bool GetOnTop() const { return m_nOnTop != 0; }
    // Stores "ontop"; the member changes only when the store accepted the value.
    bool SetOnTop(bool on);

    // Whether to ask before what plays is stopped for something else ("askreplace").
    bool GetAskBeforeReplacing() const { return m_nAskReplace != 0; }
    bool SetAskBeforeReplacing(bool ask);

    // How much of a live stream is kept to go back in, whichever is reached first; 0 in
    // either turns time-shift off. Stores both; false when the store refused them.
    int GetTimeShiftMinutes() const { return int(m_nTimeShiftMinutes); }
    int GetTimeShiftMiB() const { return int(m_nTimeShiftMiB); }
    bool SetTimeShiftLimit(int minutes, int mebibytes);

    // Run the detection again, remember and return its result.
    bool IsWMPInstalled();
    bool IsRealInstalled();
    // Why the machine store cannot keep changes ("<file>: <reason>"); empty when it can.
    QString StoreWriteProblem();

    QString GetSystemDrive() const { return m_strSystemDrive; }
    // Stored only: nothing else in the program consults them.
    std::uint32_t GetPlayP() const { return m_nPlayP; }
    std::uint32_t GetRecordP() const { return m_nRecordP; }
    std::uint32_t GetBufferTime() const { return m_nBufferTime; }
    // Whether the desktop is told of each new song while the window is in the background:
    // yes unless "songnotices" is 0.
    bool GetSongNotices() const { return m_bSongNotices; }
    bool SetSongNotices(bool on);

    // Opens a page (a URL or a local file path) in the browser and returns at once; whether a
    // browser was found is not reported.
    void OpenInBrowser(const QString& url);
    void OpenProductWebsite();
    void OpenFaq();
    void OpenRealDownload();
    void OpenWmpDownload();
    void OpenUpgradePage();
    void OpenLocalHelp();

    // The vendor's site (VendorSiteUrl()) + path.
    static QString VendorPageUrl(const char* path);
    QString LocalHelpPath() const;

private:
    static QString SettingsKeyPath();
    bool ReadDword(const QString& name, std::uint32_t* value);
    bool WriteDword(const QString& name, std::uint32_t value);
    void LoadValue(const char* name, std::uint32_t defaultValue, std::uint32_t* member);

    CMachineStore& m_store;
    CLauncher& m_launcher;
    CPlayerDetection m_detection;
    QString m_programDirectory;

    std::uint32_t m_nOnTop;
    std::uint32_t m_nPlayP;
    std::uint32_t m_nRecordP;
    std::uint32_t m_nBufferTime;
    std::uint32_t m_nAskReplace;
    std::uint32_t m_nTimeShiftMinutes;
    std::uint32_t m_nTimeShiftMiB;
    bool m_bSongNotices = true;
    QString m_strSystemDrive;
    bool m_bWMPInstalled = false;
    bool m_bRealInstalled = false;
};
