/*
 * Tests the registry-style settings store, which keeps keys and typed values in one text file in
 * the registry export format and rewrites that file on each change. CMachineStore opens or creates
 * keys by backslash-separated path. The key objects it returns read and write values and list
 * names through the shared file. ParseRegFile and the RegDataTo helpers convert between file text,
 * parsed sections and raw value bytes. The cases cover how each type is spelled in the file,
 * case-insensitive names, damaged and foreign files, several instances and processes on one file,
 * and which paths the store refuses to touch.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/machine_store.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// Returns an empty array for a missing or unreadable file, so a failed read looks the same as an
// empty file.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates an existing file; the folder must already exist, hence the mkpath calls before it is
// used.
void WriteFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Little-endian: Dword(20) gives the bytes 14 00 00 00, which the file shows as dword:00000014 and
// RegDataToDword reads back as 20.
QByteArray Dword(quint32 v) {
    QByteArray bytes;
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    return bytes;
}

class MachineStoreTest : public ::testing::Test {
protected:
    // The fixture does not make the zentavo folder; the store creates it on its first write, as
    // the first test shows.
    QString StorePath() const { return m_dir.path() + "/zentavo/registry.reg"; }

    QTemporaryDir m_dir;
};

struct RoundTripCase {
    const char* name;
    RegType type;
    QByteArray data;
    const char* fileForm;  // how the value must appear in the file
};

TEST_F(MachineStoreTest, EveryTypeRoundTripsThroughTheFile) {
    QByteArray longBinary;
    for (int i = 0; i < 100; ++i) longBinary += static_cast<char>(i * 7);
    // The form depends on the content. Plain text goes in quotes, with quotes and backslashes
    // escaped and non-ASCII left as is. Text with a newline falls back to hex(1), a dword of the
    // wrong length to hex(4), and type 11 to hex(b). The empty name becomes @. longBinary's bytes
    // are 0, 7, 14, 21 and so on, hence 00,07,0e,15.
    const std::vector<RoundTripCase> cases = {
        {"ontop", RegType::Dword, Dword(20), "\"ontop\"=dword:00000014"},
        {"big", RegType::Dword, Dword(0xFFFFFFFFu), "\"big\"=dword:ffffffff"},
        {"text", RegType::Sz, QByteArray("say \"hi\" to C:\\dir\\ Ünïcødé") + '\0',
         R"("text"="say \"hi\" to C:\\dir\\ Ünïcødé")"},
        {"lines", RegType::Sz, QByteArray("two\nlines") + '\0', "\"lines\"=hex(1):74,00,77,00"},
        {"path", RegType::ExpandSz, QByteArray("%HOME%/x") + '\0', "\"path\"=hex(2):25,00,48,00"},
        {"list", RegType::MultiSz, QByteArray("a\0bc\0\0", 6), "\"list\"=hex(7):61,00,00,00,62,00"},
        {"blob", RegType::Binary, longBinary, "\"blob\"=hex:00,07,0e,15"},
        {"empty", RegType::Binary, QByteArray(), "\"empty\"=hex:\n"},
        {"short", RegType::Dword, QByteArray("\x01\x02", 2), "\"short\"=hex(4):01,02"},
        {"qword", static_cast<RegType>(11), QByteArray(8, '\x5a'), "\"qword\"=hex(b):5a,5a"},
        {"", RegType::Sz, QByteArray("default text") + '\0', "@=\"default text\""},
    };
    {
        // The block destroys the writing store before a second instance rereads the file.
        CMachineStore store(StorePath());
        auto key = store.CreateKey("SOFTWARE\\Quorvane\\Zentavo");
        ASSERT_TRUE(key);
        for (const auto& c : cases)
            ASSERT_EQ(key->SetValue(c.name, c.type, c.data), RegStatus::Success);
        EXPECT_EQ(key->Flush(), RegStatus::Success);
        key->Close();
    }
    const QByteArray text = ReadFile(StorePath());
    EXPECT_TRUE(text.startsWith("Windows Registry Editor Version 5.00\n"));
    EXPECT_TRUE(text.contains("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane\\Zentavo]\n"));
    for (const auto& c : cases)
        EXPECT_TRUE(text.contains(c.fileForm)) << c.fileForm << "\n" << text.constData();
    EXPECT_TRUE(text.contains(",\\\n  ")) << "long hex lists continue on the next line";

    CMachineStore reread(StorePath());
    auto key = reread.OpenKey("SOFTWARE\\Quorvane\\Zentavo");
    ASSERT_TRUE(key);
    for (const auto& c : cases) {
        const RegQueryResult result = key->QueryValue(c.name);
        ASSERT_TRUE(result.Ok()) << c.name;
        EXPECT_EQ(result.type, c.type) << c.name;
        EXPECT_EQ(result.data, c.data) << c.name;
        // size is the byte count including any trailing NUL, so a string's size is one more than
        // its UTF-8 bytes.
        EXPECT_EQ(result.size, static_cast<quint32>(c.data.size())) << c.name;
    }
    // The multi-string splits at each NUL, and its final empty terminator adds no entry.
    EXPECT_EQ(RegDataToStringList(key->QueryValue("list").data), QStringList({"a", "bc"}));
    EXPECT_EQ(RegDataToDword(key->QueryValue("ontop").data), 20u);
}

TEST_F(MachineStoreTest, AValueLargerThanTheBufferFailsWithMoreDataButReportsTypeAndSize) {
    CMachineStore store(StorePath());
    auto key = store.CreateKey("K");
    ASSERT_TRUE(key);
    key->SetString("v", "abcd");  // 5 bytes with the NUL
    key->SetDword("d", 7);

    // A 4-byte buffer for a 5-byte value gives MoreData, but the type and the needed size are
    // still filled in and no partial data is returned.
    const RegQueryResult tooSmall = key->QueryValue("v", 4);
    EXPECT_EQ(tooSmall.status, RegStatus::MoreData);
    EXPECT_EQ(tooSmall.type, RegType::Sz);
    EXPECT_EQ(tooSmall.size, 5u);
    EXPECT_TRUE(tooSmall.data.isEmpty());

    EXPECT_TRUE(key->QueryValue("v", 5).Ok());
    EXPECT_TRUE(key->QueryValue("d", 4).Ok());
    EXPECT_EQ(key->QueryValue("missing", 4).status, RegStatus::FileNotFound);
    // The unnamed default value is absent until set, whatever the buffer size.
    EXPECT_EQ(key->QueryValue("", 256).status, RegStatus::FileNotFound);  // no default value yet
}

TEST_F(MachineStoreTest, OpeningAMissingKeyFailsAndCreatingMakesItsParents) {
    CMachineStore store(StorePath());
    EXPECT_FALSE(store.OpenKey("SOFTWARE\\Nobody"));
    // A missing key gives no object and leaves FileNotFound in LastStatus, and opening does not
    // create the file.
    EXPECT_EQ(store.LastStatus(), RegStatus::FileNotFound);
    EXPECT_FALSE(QFile::exists(StorePath())) << "opening never writes";

    ASSERT_TRUE(
        store.CreateKey("SOFTWARE\\Classes\\CLSID\\{6BF52A52-394A-11D3-B153-00C04F79FAA6}\\"));
    EXPECT_TRUE(store.OpenKey("SOFTWARE\\Classes"));
    EXPECT_TRUE(store.OpenKey("SOFTWARE\\Classes\\CLSID\\{6BF52A52-394A-11D3-B153-00C04F79FAA6}"));
    EXPECT_TRUE(store.OpenKey(""));  // the root always exists
    // An empty component between two backslashes is refused as InvalidParameter rather than
    // treated as a missing key.
    EXPECT_FALSE(store.OpenKey("SOFTWARE\\\\Classes"));
    EXPECT_EQ(store.LastStatus(), RegStatus::InvalidParameter);

    // Keys without values survive the file too.
    CMachineStore reread(StorePath());
    EXPECT_TRUE(reread.OpenKey("SOFTWARE\\Classes\\CLSID\\{6BF52A52-394A-11D3-B153-00C04F79FAA6}"));
    // The lowercase path finds the keys in their stored spelling, and SubkeyNames lists only the
    // direct child.
    auto classes = reread.OpenKey("software\\classes");
    ASSERT_TRUE(classes);
    EXPECT_EQ(classes->SubkeyNames(), QStringList({"CLSID"}));
}

TEST_F(MachineStoreTest, KeyAndValueNamesMatchInAnyCaseAndKeepTheirFirstSpelling) {
    CMachineStore store(StorePath());
    auto key = store.CreateKey("SOFTWARE\\Microsoft\\Active Setup");
    ASSERT_TRUE(key);
    key->SetDword("IsInstalled", 1);
    key->SetDword("ISINSTALLED", 2);  // same value, replaced

    auto other = store.OpenKey("software\\MICROSOFT\\active setup");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->Path(), "SOFTWARE\\Microsoft\\Active Setup");
    // The second spelling replaced the value but not its name.
    EXPECT_EQ(other->ValueNames(), QStringList({"IsInstalled"}));
    EXPECT_EQ(RegDataToDword(other->QueryValue("isinstalled").data), 2u);
    ASSERT_TRUE(store.CreateKey("SOFTWARE\\MICROSOFT\\Other"));
    // The new key is filed under the parent's stored spelling, not the one passed in, and it is in
    // the file without any Flush.
    EXPECT_TRUE(ReadFile(StorePath()).contains("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Other]"));
}

TEST_F(MachineStoreTest, DefaultValueIsTheUnnamedOne) {
    CMachineStore store(StorePath());
    auto key = store.CreateKey("SOFTWARE\\Classes\\CLSID\\{CFCDAA03-8BE4-11CF-B84B-0020AFBBCCFA}");
    ASSERT_TRUE(key);
    // An empty name is written as @ in the file.
    ASSERT_EQ(key->SetString("", "RealPlayer G2 Control"), RegStatus::Success);
    EXPECT_TRUE(ReadFile(StorePath()).contains("@=\"RealPlayer G2 Control\""));
    CMachineStore reread(StorePath());
    auto again = reread.OpenKey("SOFTWARE\\Classes\\CLSID\\{CFCDAA03-8BE4-11CF-B84B-0020AFBBCCFA}");
    ASSERT_TRUE(again);
    // RegDataToString drops the trailing NUL.
    EXPECT_EQ(RegDataToString(again->QueryValue("").data), "RealPlayer G2 Control");
}

TEST_F(MachineStoreTest, ADamagedFileIsKeptAsideAndReadAsEmpty) {
    QDir().mkpath(m_dir.path() + "/zentavo");
    const QByteArray garbage =
        "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=dword:zz\n";
    WriteFile(StorePath(), garbage);

    CMachineStore store(StorePath());
    // The damaged file reads as empty, and its exact bytes are copied to a path beginning with the
    // store path followed by .damaged-.
    EXPECT_FALSE(store.OpenKey("A"));
    ASSERT_FALSE(store.DamagedCopyPath().isEmpty());
    EXPECT_TRUE(store.DamagedCopyPath().startsWith(StorePath() + ".damaged-"));
    EXPECT_EQ(ReadFile(store.DamagedCopyPath()), garbage);

    auto key = store.CreateKey("B");
    ASSERT_TRUE(key);
    key->SetDword("y", 1);
    EXPECT_EQ(ReadFile(store.DamagedCopyPath()), garbage)
        << "the damaged copy is never overwritten";
    // The first write replaced the damaged file with a good one, so a new instance reads it and
    // makes no damaged copy.
    CMachineStore reread(StorePath());
    EXPECT_TRUE(reread.OpenKey("B"));
    EXPECT_TRUE(reread.DamagedCopyPath().isEmpty());
}

TEST(MachineStoreFile, MalformedTextIsRejectedRatherThanHalfRead) {
    const QByteArray header = "Windows Registry Editor Version 5.00\n\n";
    const std::vector<std::pair<const char*, QByteArray>> malformed = {
        {"no header", "[HKEY_LOCAL_MACHINE\\A]\n"},
        {"other header", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n"},
        {"value before any key", header + "\"a\"=dword:00000001\n"},
        {"other root", header + "[HKEY_CURRENT_USER\\A]\n"},
        {"unterminated key", header + "[HKEY_LOCAL_MACHINE\\A\n"},
        {"unterminated name", header + "[HKEY_LOCAL_MACHINE\\A]\n\"a=\"x\"\n"},
        {"unterminated text", header + "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"x\n"},
        {"text with trailing junk", header + "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"x\" y\n"},
        {"bad dword", header + "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=dword:123456789\n"},
        {"bad hex byte", header + "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=hex:01,2g\n"},
        {"odd UTF-16 text", header + "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=hex(2):41,00,42\n"},
        {"unknown form", header + "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=qword:1\n"},
        {"missing '='", header + "[HKEY_LOCAL_MACHINE\\A]\n\"a\" 1\n"},
    };
    // Each sample is refused as a whole with a non-empty message, never partly read.
    for (const auto& [what, text] : malformed) {
        QString error;
        EXPECT_FALSE(ParseRegFile(text, &error)) << what;
        EXPECT_FALSE(error.isEmpty()) << what;
    }
    QString error;
    // Empty text needs no header and parses to no sections.
    const auto empty = ParseRegFile("", &error);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    // The root section header matches in any case and yields a section with an empty path, here
    // holding a default dword.
    const auto root = ParseRegFile(header + "[hkey_local_machine]\n@=dword:00000002\n", &error);
    ASSERT_TRUE(root) << qPrintable(error);
    ASSERT_EQ(root->size(), 1u);
    EXPECT_TRUE(root->front().path.isEmpty());
}

TEST_F(MachineStoreTest, FilesWrittenByOtherToolsAreRead) {
    QDir().mkpath(m_dir.path() + "/zentavo");
    // A byte-order mark, CRLF endings, a comment line, continued hex lists and spaces around = are
    // all accepted.
    WriteFile(StorePath(),
              "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n"
              "; a comment\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\RealNetworks\\RealPlayer]\r\n"
              "\"install\"=\"success\"\r\n"
              "\"bytes\"=hex:01,02,\\\r\n"
              "  03,04,\\\r\n"
              "  05\r\n"
              "\"Version\" = hex(2):36,00,2e,00,30,00,00,00\r\n");
    CMachineStore store(StorePath());
    auto key = store.OpenKey("SOFTWARE\\RealNetworks\\RealPlayer");
    ASSERT_TRUE(key);
    EXPECT_EQ(RegDataToString(key->QueryValue("install").data), "success");
    EXPECT_EQ(key->QueryValue("bytes").data, QByteArray("\x01\x02\x03\x04\x05"));
    // The value name matches in any case, and the hex(2) list comes back as the text 6.0 with a
    // trailing NUL, as for a string the store wrote itself.
    const RegQueryResult version = key->QueryValue("version");
    EXPECT_EQ(version.type, RegType::ExpandSz);
    EXPECT_EQ(version.data, QByteArray("6.0") + '\0');
    EXPECT_TRUE(store.DamagedCopyPath().isEmpty());
}

TEST_F(MachineStoreTest, KeysAndValuesItCouldNotHaveWrittenSurviveTheNextWrite) {
    // Each section and value line must stand in the file, byte for byte, after a write.
    const std::vector<std::pair<QByteArray, QByteArray>> kept = {
        {"[HKEY_LOCAL_MACHINE\\SOFTWARE\\\\Double]", "\"a\"=dword:00000001"},
        {"[HKEY_LOCAL_MACHINE\\SOFTWARE\\" + QByteArray(256, 'k') + "]", "\"b\"=\"long\""},
        {"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tab\tKey]", "\"c\"=\"tab\""},
        {"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kept]", "\"surrogate\"=hex(1):41,00,00,d8,00,00"},
        {"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kept2]", "\"latin1\"=\"caf\xe9\""},
    };
    QByteArray text = "Windows Registry Editor Version 5.00\n\n";
    // Sections are separated by blank lines so each can be matched with its value line after the
    // rewrite.
    for (const auto& [section, value] : kept) text += section + "\n" + value + "\n\n";
    QDir().mkpath(m_dir.path() + "/zentavo");
    WriteFile(StorePath(), text);

    CMachineStore store(StorePath());
    // Writing an unrelated key rewrites the file, and every kept section must come through
    // unchanged, including the double-backslash path that OpenKey would refuse.
    auto key = store.CreateKey("SOFTWARE\\Quorvane\\Zentavo");
    ASSERT_TRUE(key);
    ASSERT_EQ(key->SetDword("ontop", 1), RegStatus::Success);

    const QByteArray written = ReadFile(StorePath());
    EXPECT_TRUE(written.contains("\"ontop\"=dword:00000001"));
    for (const auto& [section, value] : kept) {
        EXPECT_TRUE(written.contains(section + "\n" + value + "\n")) << section.left(60).data();
    }
    EXPECT_TRUE(store.DamagedCopyPath().isEmpty());
    auto surrogate = store.OpenKey("SOFTWARE\\Kept");
    ASSERT_TRUE(surrogate);
    // The value named surrogate is still read back with its Sz type.
    EXPECT_EQ(surrogate->QueryValue("surrogate").type, RegType::Sz);
}

TEST_F(MachineStoreTest, WritesFromAnotherInstanceAreSeenAndNotLost) {
    // Two instances on one file: each write must merge with what the other already wrote, not
    // overwrite it from an older copy.
    CMachineStore first(StorePath());
    CMachineStore second(StorePath());
    auto a = first.CreateKey("SOFTWARE\\Quorvane\\Zentavo");
    ASSERT_TRUE(a);
    ASSERT_EQ(a->SetDword("ontop", 1), RegStatus::Success);

    // The second instance sees the key once it opens it, and its write keeps the first's value.
    auto b = second.OpenKey("SOFTWARE\\Quorvane\\Zentavo");
    ASSERT_TRUE(b);
    EXPECT_EQ(RegDataToDword(b->QueryValue("ontop").data), 1u);
    ASSERT_EQ(b->SetDword("playp", 0), RegStatus::Success);
    // a writes after b, yet playp survives below, so a rereads the file before writing.
    ASSERT_EQ(a->SetDword("recordp", 5), RegStatus::Success);

    CMachineStore third(StorePath());
    auto c = third.OpenKey("SOFTWARE\\Quorvane\\Zentavo");
    ASSERT_TRUE(c);
    // Names are listed in the order they were first written.
    EXPECT_EQ(c->ValueNames(), QStringList({"ontop", "playp", "recordp"}));
    // Nothing but the store and its lock file is left in the folder: no temporary files.
    EXPECT_EQ(QDir(m_dir.path() + "/zentavo").entryList(QDir::Files),
              QStringList({"registry.reg", "registry.reg.lock"}));
}

TEST_F(MachineStoreTest, ConcurrentWritersInOtherProcessesDoNotLoseValues) {
    // Each child is this same test binary filtered to the writer test below, told its file and id
    // through the environment; the three run at the same time.
    constexpr int kWriters = 3;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int i = 0; i < kWriters; ++i) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZENTAVO_STORE_WRITER_FILE", StorePath());
        env.insert("ZENTAVO_STORE_WRITER_ID", QString::number(i));
        process->setProcessEnvironment(env);
        process->start(QCoreApplication::applicationFilePath(),
                       {"--gtest_filter=MachineStoreWriter.WritesItsValues"});
        writers.push_back(std::move(process));
    }
    for (auto& process : writers) {
        ASSERT_TRUE(process->waitForFinished(30000));
        ASSERT_EQ(process->exitCode(), 0) << process->readAllStandardOutput().constData();
    }
    CMachineStore store(StorePath());
    auto key = store.OpenKey("Shared");
    ASSERT_TRUE(key);
    // 3 writers times 20 values make 60 distinct names, so no process's writes overwrote
    // another's.
    EXPECT_EQ(key->ValueNames().size(), kWriters * 20);
    EXPECT_TRUE(store.DamagedCopyPath().isEmpty());
}

// Run as a child by the test above; does nothing in a normal run.
TEST(MachineStoreWriter, WritesItsValues) {
    const QString file = qEnvironmentVariable("ZENTAVO_STORE_WRITER_FILE");
    // The variable is set only by the parent test, so an ordinary run skips here.
    if (file.isEmpty()) GTEST_SKIP() << "only run as a child process";
    const QString id = qEnvironmentVariable("ZENTAVO_STORE_WRITER_ID");
    CMachineStore store(file);
    for (int i = 0; i < 20; ++i) {
        // Creating the key again each time opens the existing one and must not clear its values,
        // or the count of 60 would fall short.
        auto key = store.CreateKey("Shared");
        ASSERT_TRUE(key);
        ASSERT_EQ(key->SetDword(QString("w%1-%2").arg(id).arg(i), i), RegStatus::Success);
    }
}

TEST_F(MachineStoreTest, AStoreThatCannotBeWrittenFailsToCreateKeys) {
    WriteFile(m_dir.path() + "/blocker", "a regular file");
    // The parent of the store path is a regular file, so no folder can be made there.
    CMachineStore store(m_dir.path() + "/blocker/zentavo/registry.reg");
    EXPECT_FALSE(store.OpenKey("K"));
    EXPECT_FALSE(store.CreateKey("K"));
    // Opening a missing key fails as before, but creating one reports WriteFault.
    EXPECT_EQ(store.LastStatus(), RegStatus::WriteFault);
    EXPECT_TRUE(store.CreateKey(""));  // the root needs no write

    // Something that exists but cannot be read as a file is never replaced.
    QDir().mkpath(m_dir.path() + "/folder/registry.reg");
    // A directory at the store path is refused as AccessDenied and left in place.
    CMachineStore unreadable(m_dir.path() + "/folder/registry.reg");
    EXPECT_FALSE(unreadable.CreateKey("K"));
    EXPECT_EQ(unreadable.LastStatus(), RegStatus::AccessDenied);
    EXPECT_TRUE(QFileInfo(m_dir.path() + "/folder/registry.reg").isDir());
}

// A FIFO made the start-up wait for a writer, and a huge file was read whole and then moved
// aside as damaged, and a device got a lock file beside it: only a regular file of a store's
// size is read or replaced, and nothing is made beside anything else.
TEST_F(MachineStoreTest, OnlyARegularFileOfAStoresSizeIsReadOrReplaced) {
    const QString fifo = m_dir.path() + "/fifo.reg";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString large = m_dir.path() + "/large.reg";
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(64 * 1024 * 1024));  // sparse: no disk space taken
    }
    const QString folder = m_dir.path() + "/folder.reg";
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList paths{fifo, large, folder};
    // A device such as /dev/null, made here when allowed (a lock file beside the real one
    // would land in /dev).
    const QString device = m_dir.path() + "/null.reg";
    // Making a character device usually needs privileges, so the device case is added only when
    // mknod succeeded.
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        paths.append(device);
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        CMachineStore store(path);
        EXPECT_FALSE(store.OpenKey("K"));
        EXPECT_FALSE(store.CreateKey("K"));
        EXPECT_EQ(store.LastStatus(), RegStatus::AccessDenied);
        EXPECT_FALSE(store.WriteProblem().isEmpty());
        EXPECT_TRUE(store.DamagedCopyPath().isEmpty());
        // The temporary folder holds only the prepared paths, so any lock file, damaged copy or
        // new folder would raise the count.
        EXPECT_EQ(QDir(m_dir.path())
                      .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                      .size(),
                  paths.size())
            << "something was made beside it";
    }
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    // Afterwards each object is unchanged: still a FIFO, still 64 MiB, still a folder.
    EXPECT_EQ(QFileInfo(large).size(), 64 * 1024 * 1024);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(MachineStoreTest, AStoreThatIsALinkIsWrittenThroughToTheFileItNames) {
    ASSERT_TRUE(QDir().mkpath(m_dir.path() + "/shared"));
    ASSERT_TRUE(QDir().mkpath(m_dir.path() + "/zentavo"));
    const QString target = m_dir.path() + "/shared/settings.reg";
    WriteFile(target,
              "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\K]\n"
              "\"old\"=dword:00000001\n");
    const QString missing = m_dir.path() + "/shared/not-yet.reg";
    const struct {
        QString link;
        QString target;
    } cases[] = {
        {StorePath(), target},
        {m_dir.path() + "/zentavo/dangling.reg", missing},  // the link comes before its file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        ASSERT_TRUE(QFile::link(c.target, c.link));
        CMachineStore store(c.link);
        auto key = store.CreateKey("K");
        ASSERT_TRUE(key);
        ASSERT_EQ(key->SetDword("new", 2), RegStatus::Success);
        // The link must stay a link to the same target, not be replaced by a regular file.
        EXPECT_TRUE(QFileInfo(c.link).isSymLink());
        EXPECT_EQ(QFileInfo(c.link).symLinkTarget(), c.target);
        EXPECT_TRUE(ReadFile(c.target).contains("\"new\"=dword:00000002"));
        EXPECT_TRUE(store.WriteProblem().isEmpty());
    }
    // The value already in the linked file survives the new write.
    EXPECT_TRUE(ReadFile(target).contains("\"old\"=dword:00000001"));
}

TEST(MachineStoreLocation, FollowsTheEnvironment) {
    const QByteArray saved = qgetenv("ZENTAVO_REGISTRY");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("ZENTAVO_REGISTRY", "/somewhere/store.reg");
    // ZENTAVO_REGISTRY overrides everything; without it the file goes under XDG_CONFIG_HOME, and
    // without that under .config in the home folder.
    EXPECT_EQ(CMachineStore::DefaultFilePath(), "/somewhere/store.reg");
    qunsetenv("ZENTAVO_REGISTRY");
    qputenv("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(CMachineStore::DefaultFilePath(), "/cfg/zentavo/registry.reg");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(CMachineStore::DefaultFilePath(), QDir::homePath() + "/.config/zentavo/registry.reg");
    // Restores both variables so later tests see the environment they started with.
    qputenv("ZENTAVO_REGISTRY", saved);
    qputenv("XDG_CONFIG_HOME", savedConfig);
}

}  // namespace
