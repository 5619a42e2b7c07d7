/*
 * Keeps the application's settings as numbers in one key of the machine store. Load reads them and
 * writes back the default for any that are missing; each setter saves its value before the member
 * takes it. The class also reports which players the detection finds, and opens vendor pages and
 * the local help through the launcher. Until Load runs, the members hold the defaults set in the
 * constructor.
 */
#include "settings/app_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

#include "platform/app_identity.h"
#include "platform/launcher.h"
#include "platform/machine_store.h"
#include "platform/program_directory.h"
#include "settings/browser_launch.h"
#include "settings/settings_constants.h"

CAppSettings::CAppSettings(CMachineStore& store, CLauncher& launcher, QString programDirectory)
    : m_store(store),
      m_launcher(launcher),
      m_detection(store),
      m_programDirectory(programDirectory.isEmpty() ? GetProgramDirectory()
                                                    : std::move(programDirectory)),
      m_nOnTop(kDefaultOnTop),
      m_nPlayP(kDefaultPlayP),
      m_nRecordP(kDefaultRecordP),
      m_nBufferTime(kDefaultBufferTime),
      m_nAskReplace(kDefaultAskReplace),
      m_nTimeShiftMinutes(kDefaultTimeShiftMinutes),
      m_nTimeShiftMiB(kDefaultTimeShiftMiB),
      m_strSystemDrive(kDefaultSystemDrive) {}

QString CAppSettings::SettingsKeyPath() {
    return QString::fromLatin1(kSettingsKeyPrefix) + QString::fromLatin1(kAppName);
}

void CAppSettings::Load() {
    // There is no Windows directory here to take a drive from, so the system drive keeps its
    // default; it only ever named the place of a browser this platform does not have.
    m_strSystemDrive = kDefaultSystemDrive;
    // The detection results are stored in members each time these run.
    IsWMPInstalled();
    IsRealInstalled();
    LoadValue(kValueOnTop, kDefaultOnTop, &m_nOnTop);
    LoadValue(kValuePlayP, kDefaultPlayP, &m_nPlayP);
    LoadValue(kValueRecordP, kDefaultRecordP, &m_nRecordP);
    LoadValue(kValueBufferTime, kDefaultBufferTime, &m_nBufferTime);
    LoadValue(kValueAskReplace, kDefaultAskReplace, &m_nAskReplace);
    LoadValue(kValueTimeShiftMinutes, kDefaultTimeShiftMinutes, &m_nTimeShiftMinutes);
    LoadValue(kValueTimeShiftMiB, kDefaultTimeShiftMiB, &m_nTimeShiftMiB);
    std::uint32_t songNotices = 1;
    // Song notices default to on when the value cannot be read; unlike the other values, this
    // default is not written back.
    m_bSongNotices = !ReadDword(kValueSongNotices, &songNotices) || songNotices != 0;
}

void CAppSettings::LoadValue(const char* name, std::uint32_t defaultValue, std::uint32_t* member) {
    std::uint32_t value = 0;
    // A stored value wins, even zero; otherwise the default is used and written back.
    if (ReadDword(name, &value)) {
        *member = value;
        return;
    }
    *member = defaultValue;
    WriteDword(name, defaultValue);  // a store that refuses it leaves the default in force
}

bool CAppSettings::ReadDword(const QString& name, std::uint32_t* value) {
    auto key = m_store.OpenKey(SettingsKeyPath());
    if (!key) return false;
    // Whatever the stored type, up to four bytes are taken as the number.
    const RegQueryResult result = key->QueryValue(name, 4);
    key->Close();
    if (!result.Ok()) return false;
    std::uint32_t number = 0;
    // Bytes are read least significant first: bytes 2C 01 give 0x012C, which is 300. Fewer than
    // four bytes fill only the low end, and no bytes give 0.
    for (qsizetype i = result.data.size() - 1; i >= 0; --i) {
        number = (number << 8) | static_cast<unsigned char>(result.data[i]);
    }
    *value = number;
    return true;
}

bool CAppSettings::WriteDword(const QString& name, std::uint32_t value) {
    auto key = m_store.OpenKey(SettingsKeyPath());
    // A missing key is created on write, so the first save also works on an empty store.
    if (!key) key = m_store.CreateKey(SettingsKeyPath());
    if (!key) return false;
    const bool written = key->SetDword(name, value) == RegStatus::Success;
    key->Flush();
    key->Close();
    return written;
}

bool CAppSettings::SetOnTop(bool on) {
    const std::uint32_t value = on ? 1 : 0;
    // The member changes only after the store has taken the value, so on a failed save it keeps
    // its old value.
    if (!WriteDword(kValueOnTop, value)) return false;
    m_nOnTop = value;
    return true;
}

bool CAppSettings::SetAskBeforeReplacing(bool ask) {
    const std::uint32_t value = ask ? 1 : 0;
    if (!WriteDword(kValueAskReplace, value)) return false;
    m_nAskReplace = value;
    return true;
}

bool CAppSettings::SetSongNotices(bool on) {
    if (!WriteDword(kValueSongNotices, on ? 1 : 0)) return false;
    m_bSongNotices = on;
    return true;
}

bool CAppSettings::SetTimeShiftLimit(int minutes, int mebibytes) {
    // Negative limits are stored as 0, and the members change only when both values were written.
    const auto storedMinutes = std::uint32_t(std::max(0, minutes));
    const auto storedMiB = std::uint32_t(std::max(0, mebibytes));
    if (!WriteDword(kValueTimeShiftMinutes, storedMinutes) ||
        !WriteDword(kValueTimeShiftMiB, storedMiB))
        return false;
    m_nTimeShiftMinutes = storedMinutes;
    m_nTimeShiftMiB = storedMiB;
    return true;
}

// Asks the detection again on every call and records the answer for later reads.
bool CAppSettings::IsWMPInstalled() {
    m_bWMPInstalled = m_detection.IsWMPInstalled();
    return m_bWMPInstalled;
}

bool CAppSettings::IsRealInstalled() {
    m_bRealInstalled = m_detection.IsRealInstalled();
    return m_bRealInstalled;
}

QString CAppSettings::StoreWriteProblem() {
    const QString problem = m_store.WriteProblem();
    // Empty when the store reports no problem; otherwise the problem is prefixed with the store's
    // file path.
    return problem.isEmpty() ? problem : m_store.FilePath() + QStringLiteral(": ") + problem;
}

QString CAppSettings::VendorPageUrl(const char* path) {
    // Page paths are appended to the vendor site address as they stand.
    return VendorSiteUrl() + QString::fromLatin1(path);
}

QString CAppSettings::LocalHelpPath() const {
    // Beside the program, else in the installed data folder.
    const QString beside = m_programDirectory + QString::fromLatin1(kLocalHelpPage);
    if (QFileInfo::exists(beside)) return beside;
    const QString installed = GetInstalledDataDirectory() + QString::fromLatin1(kLocalHelpPage);
    // When neither file exists, the path beside the program is returned anyway.
    return QFileInfo::exists(installed) ? installed : beside;
}

void CAppSettings::OpenInBrowser(const QString& url) {
    // An absolute path is opened as a local file; anything else is parsed as a URL.
    const QUrl target = QDir::isAbsolutePath(url) ? QUrl::fromLocalFile(url) : QUrl(url);
    m_launcher.Open(target);  // the outcome is not reported
}

void CAppSettings::OpenProductWebsite() {
    OpenInBrowser(VendorPageUrl(kPageProductSite));
}
void CAppSettings::OpenFaq() {
    OpenInBrowser(VendorPageUrl(kPageFaq));
}
void CAppSettings::OpenRealDownload() {
    OpenInBrowser(VendorPageUrl(kPageRealDownload));
}
void CAppSettings::OpenWmpDownload() {
    OpenInBrowser(VendorPageUrl(kPageWmpDownload));
}
void CAppSettings::OpenUpgradePage() {
    OpenInBrowser(VendorPageUrl(kPageUpgrade));
}
void CAppSettings::OpenLocalHelp() {
    OpenInBrowser(LocalHelpPath());
}
