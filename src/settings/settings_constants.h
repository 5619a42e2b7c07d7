#pragma once

#include <cstdint>

// Names and texts of the settings area: machine-store keys and values, the player
// registration, the vendor's pages and the messages shown.

// ---- The program's own settings ----
inline constexpr char kSettingsKeyPrefix[] = "SOFTWARE\\Quorvane\\";  // followed by kAppName

inline constexpr char kValueOnTop[] = "ontop";
inline constexpr char kValuePlayP[] = "playp";
inline constexpr char kValueRecordP[] = "recordp";
inline constexpr char kValueBufferTime[] = "buffertime";
// 1: ask before stopping what plays to play something else; 0: stop it without asking.
inline constexpr char kValueAskReplace[] = "askreplace";
// How much of a live stream is kept to go back in: minutes and mebibytes, whichever is reached
// first; 0 in either turns time-shift off.
inline constexpr char kValueTimeShiftMinutes[] = "timeshiftminutes";
inline constexpr char kValueTimeShiftMiB[] = "timeshiftmib";
// 0 turns the desktop notices of a new song off; read only, never written with its default.
inline constexpr char kValueSongNotices[] = "songnotices";

inline constexpr std::uint32_t kDefaultOnTop = 0;
inline constexpr std::uint32_t kDefaultPlayP = 1;
inline constexpr std::uint32_t kDefaultRecordP = 1;
inline constexpr std::uint32_t kDefaultBufferTime = 20000;
inline constexpr std::uint32_t kDefaultAskReplace = 1;
inline constexpr std::uint32_t kDefaultTimeShiftMinutes = 30;
inline constexpr std::uint32_t kDefaultTimeShiftMiB = 1024;

inline constexpr char kDefaultSystemDrive[] = "C:";

// ---- Player software, as detection reads it and registration writes it ----
// Windows Media Player surface.
inline constexpr char kWmpClassKey[] =
    "SOFTWARE\\Classes\\CLSID\\{6BF52A52-394A-11D3-B153-00C04F79FAA6}\\";
// Note the lower-case "d" in "11d3": the key is spelt so where it is installed.
inline constexpr char kWmpSetupKey[] =
    "SOFTWARE\\Microsoft\\Active Setup\\Installed Components\\"
    "{6BF52A52-394A-11d3-B153-00C04F79FAA6}";
inline constexpr char kWmpInstalledValue[] = "IsInstalled";
inline constexpr char kWmpVersionValue[] = "Version";
inline constexpr int kWmpMinimumMajorVersion = 9;

// RealPlayer surface.
inline constexpr char kRealClassKey[] =
    "SOFTWARE\\Classes\\CLSID\\{CFCDAA03-8BE4-11CF-B84B-0020AFBBCCFA}";
inline constexpr char kRealSetupKey[] = "SOFTWARE\\RealNetworks\\RealPlayer";
inline constexpr char kRealInstallValue[] = "install";
inline constexpr char kRealInstallSuccess[] = "success";
inline constexpr char kRealVersionValue[] = "version";
inline constexpr int kRealMinimumMajorVersion = 6;

// Detection reads text values into a buffer of this many bytes.
inline constexpr std::uint32_t kDetectionTextBufferSize = 256;

// What the registration helper writes for our own controls (versions in the form each
// player's installer uses; both meet the thresholds above).
inline constexpr char kWmpControlName[] = "Zentavo media control (Windows Media surface)";
inline constexpr char kWmpControlVersion[] = "12,0,0,1";
inline constexpr char kRealControlName[] = "Zentavo media control (RealPlayer surface)";
inline constexpr char kRealControlVersion[] = "16.0.0.1";

// ---- Repair ----
inline constexpr char kRegistrationHelperName[] = "zentavo-regsvr";
inline constexpr char kRegistrationSilentFlag[] = "-s";
inline constexpr char kWmpControlLibrary[] = "wmp.dll";
inline constexpr char kRealControlLibrary[] = "rmoc3260.dll";
inline constexpr int kRepairSettleMs = 500;
inline constexpr int kRegistrationTimeoutMs = 60000;

inline constexpr char kMsgStoreNotWritable[] =
    "Zentavo cannot save its settings in %1, so it cannot set up its players. Make that file "
    "writable, or set ZENTAVO_REGISTRY to a file that is, and start Zentavo again.";
inline constexpr char kMsgWmpMissing[] =
    "Failed to create player control. Please install latest version of Windows Media Player!";
inline constexpr char kMsgRealMissing[] =
    "Failed to create player control. Please install latest version of Real Player!";

// ---- Pages and links ----
inline constexpr char kPageProductSite[] = "/kvo/index.html";
inline constexpr char kPageFaq[] = "/kvo/kvo_faq.html";
inline constexpr char kPageRealDownload[] = "/kvo/kvo_download_real.html";
inline constexpr char kPageWmpDownload[] = "/kvo/kvo_download_wmp.html";
inline constexpr char kPageUpgrade[] = "/kvo/kvo_upgrade.html";
inline constexpr char kLocalHelpPage[] = "Help/introduction.html";  // in the program's folder
inline constexpr char kMailToPrefix[] = "mailto:";
// Names another vendor site (scheme and host) at run time.
inline constexpr char kVendorUrlVariable[] = "ZENTAVO_VENDOR_URL";

inline constexpr char kMsgNoBrowser[] = "We are unable to locate your default browser.";
inline constexpr char kMsgNoMailProgram[] = "We are unable to locate your default e-mail program.";
