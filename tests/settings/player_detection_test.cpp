#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

#include "platform/machine_store.h"
#include "settings/player_detection.h"
#include "settings/settings_constants.h"

namespace {

using Setup = std::function<void(CMachineStore&)>;

// A complete Windows Media Player registration with the version given, as installers write it.
Setup Wmp(const QString& version, RegType versionType = RegType::Sz) {
    return [=](CMachineStore& store) {
        store.CreateKey(kWmpClassKey);
        auto setup = store.CreateKey(kWmpSetupKey);
        setup->SetDword("IsInstalled", 1);
        setup->SetValue("Version", versionType, version.toUtf8() + '\0');
    };
}

// A complete RealPlayer registration.
Setup Real(const QString& install, const QString& version) {
    return [=](CMachineStore& store) {
        store.CreateKey(kRealClassKey)->SetString("", "RealPlayer G2 Control");
        auto setup = store.CreateKey(kRealSetupKey);
        setup->SetString("install", install);
        setup->SetString("version", version);
    };
}

Setup Then(Setup first, Setup second) {
    return [=](CMachineStore& store) {
        first(store);
        second(store);
    };
}

struct DetectionCase {
    const char* what;
    Setup setup;
    bool wmp;
    bool real;
};

TEST(PlayerDetection, DecidesFromTheStoredRegistration) {
    const std::vector<DetectionCase> cases = {
        {"nothing registered", [](CMachineStore&) {}, false, false},
        {"WMP 10,0,0,3646", Wmp("10,0,0,3646"), true, false},
        {"WMP 9.0 meets the threshold", Wmp("9.0"), true, false},
        {"WMP 8.0.0.4477", Wmp("8.0.0.4477"), false, false},
        {"WMP version without separator", Wmp("11"), false, false},
        {"WMP version starting with a dot", Wmp(".12.0"), false, false},
        {"WMP version as expandable text", Wmp("12.0", RegType::ExpandSz), true, false},
        {"WMP version as binary", Wmp("12.0", RegType::Binary), false, false},
        {"WMP version longer than the buffer", Wmp("12.0" + QString(300, 'x')), false, false},
        {"WMP IsInstalled stored as text",
         Then(Wmp("10.0"),
              [](CMachineStore& s) { s.OpenKey(kWmpSetupKey)->SetString("IsInstalled", "1"); }),
         false, false},
        {"WMP IsInstalled 0",
         Then(Wmp("10.0"),
              [](CMachineStore& s) { s.OpenKey(kWmpSetupKey)->SetDword("IsInstalled", 0); }),
         false, false},
        {"WMP without its class key",
         [](CMachineStore& s) {
             auto setup = s.CreateKey(kWmpSetupKey);
             setup->SetDword("IsInstalled", 1);
             setup->SetString("Version", "10.0");
         },
         false, false},
        {"WMP class key only", [](CMachineStore& s) { s.CreateKey(kWmpClassKey); }, false, false},
        {"Real 6.0.12.1040", Real("success", "6.0.12.1040"), false, true},
        {"Real 6,0", Real("success", "6,0"), false, true},
        {"Real 5.9", Real("success", "5.9"), false, false},
        {"Real install in another case", Real("Success", "6.0.12.1040"), false, false},
        {"Real without a class default value",
         Then(Real("success", "6.0"),
              [](CMachineStore& s) {
                  s.OpenKey(kRealClassKey)->SetValue("", RegType::Dword, QByteArray(4, '\0'));
              }),
         false, false},
        {"Real install marker as binary",
         Then(Real("success", "6.0"),
              [](CMachineStore& s) {
                  s.OpenKey(kRealSetupKey)->SetValue("install", RegType::Binary, "success");
              }),
         false, false},
        {"both players", Then(Wmp("11.0.5721.5145"), Real("success", "16.0.3.51")), true, true},
    };
    for (const DetectionCase& c : cases) {
        QTemporaryDir dir;
        CMachineStore store(dir.path() + "/registry.reg");
        c.setup(store);
        CMachineStore fresh(dir.path() + "/registry.reg");  // decisions come from the file
        CPlayerDetection detection(fresh);
        EXPECT_EQ(detection.IsWMPInstalled(), c.wmp) << c.what;
        EXPECT_EQ(detection.IsRealInstalled(), c.real) << c.what;
    }
}

TEST(PlayerDetection, MajorVersionOfAVersionText) {
    const std::vector<std::pair<const char*, std::optional<long long>>> cases = {
        {"10,0,0,3646", 10},
        {"8.0.0.4477", 8},
        {"6.0.12.1040", 6},
        {"11", std::nullopt},
        {".5.1", std::nullopt},
        {"", std::nullopt},
        {"7.", 7},
        {"12b.3", 12},
        {"x.1", 0},
        {"9,1", 9},
        {"99999999999.0", std::nullopt},
    };
    for (const auto& [text, major] : cases) {
        EXPECT_EQ(CPlayerDetection::MajorVersion(text), major) << text;
    }
}

}  // namespace
