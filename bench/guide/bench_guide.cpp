// The programme guide on a generated guide of real size (1,000 channels x 14 days, about
// 340,000 programmes, about 140 MB; see generated_guide.h), in one run:
//  - the raw XML read: this reader beside QXmlStreamReader and libxml2's xmlTextReader on the
//    same file (MB/s; floor 100 MB/s for ours);
//  - the sqlcipher shell inserting the very rows a load stores, in one transaction, into a new
//    guide file, then the load itself (open, read, write, put in place): floor 3 s and 2 x the
//    shell ("shell_ratio");
//  - the load while another thread asks now/next every 100 ms as the window does: the slowest
//    answer (floor 50 ms);
//  - a hostile guide of 200,000 channels no station uses, each with a 64 KB id (gzip): the
//    load's peak memory (floor 100 MB above the program's own);
//  - ten loads, large and small guides in turn: the files afterwards beside those of the last
//    load alone (floor 1.1);
//  - the load's peak memory above that of the same program only opening the catalogue, each
//    run as a process of its own ("peak_mb_above"; floor 100);
//  - now/next for one station (floor 1 ms);
//  - the same guide gzip-compressed, and a guide whose one description is 200 MB: its load's
//    peak memory stays bounded all the same.
#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>
#include <zlib.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_database.h"
#include "catalogue/dao_exception.h"
#include "generated_guide.h"
#include "guide/guide_file.h"
#include "guide/guide_loader.h"
#include "guide/guide_lookup.h"
#include "guide/guide_store.h"
#include "guide/xmltv_reader.h"

namespace {

struct GuideData {
    QTemporaryDir dir;
    QString xml;
    QString gz;
    QString catalogue;  // stations tagged, guide tables empty
    qint64 bytes = 0;
    int programmes = 0;
    QDateTime from;
};

void Compress(const QString& from, const QString& to) {
    QFile in(from);
    in.open(QIODevice::ReadOnly);
    gzFile out = gzopen(QFile::encodeName(to).constData(), "wb");
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        gzwrite(out, chunk.constData(), unsigned(chunk.size()));
    }
    gzclose(out);
}

const GuideData& Data() {
    static GuideData* data = [] {
        auto* made = new GuideData;
        made->from = QDateTime::currentDateTimeUtc().addSecs(-12 * 3600);
        made->xml = made->dir.filePath(QStringLiteral("guide.xml"));
        made->catalogue = made->dir.filePath(QStringLiteral("base.dat"));
        made->programmes = WriteGeneratedGuide(made->xml, made->from);
        made->bytes = QFile(made->xml).size();
        made->gz = made->dir.filePath(QStringLiteral("guide.xml.gz"));
        Compress(made->xml, made->gz);
        MakeGuideCatalogue(made->catalogue);
        return made;
    }();
    return *data;
}

QString CopyOfCatalogue(const QString& name) {
    const QString path = Data().dir.filePath(name);
    QFile::remove(path);
    QFile::copy(Data().catalogue, path);
    return path;
}

// Seconds one run of the shell took; set by BM_ShellInsertSameRows, read by BM_LoadGuide.
double g_shellSeconds = 0;

struct CountingSink final : IXmltvSink {
    qint64 programmes = 0;
    qint64 textBytes = 0;
    void Channel(const XmltvChannel&) override {}
    void Programme(const XmltvProgramme& programme) override {
        ++programmes;
        textBytes += programme.title.size() + programme.description.size();
    }
    bool Continue(qint64) override { return true; }
};

void BM_ReadXmltvOwnReader(benchmark::State& state) {
    const GuideData& data = Data();
    qint64 programmes = 0;
    for (auto _ : state) {
        CGuideFile file;
        file.Open(data.xml);
        CountingSink sink;
        const XmltvReadResult result = ReadXmltv(file, sink);
        if (!result.Ok()) state.SkipWithError(result.error.toUtf8().constData());
        programmes = sink.programmes;
        benchmark::DoNotOptimize(sink.textBytes);
    }
    state.SetBytesProcessed(state.iterations() * data.bytes);
    state.counters["programmes"] = double(programmes);
}

void BM_ReadXmltvOwnReaderGzip(benchmark::State& state) {
    const GuideData& data = Data();
    for (auto _ : state) {
        CGuideFile file;
        file.Open(data.gz);
        CountingSink sink;
        const XmltvReadResult result = ReadXmltv(file, sink);
        if (!result.Ok()) state.SkipWithError(result.error.toUtf8().constData());
    }
    state.SetBytesProcessed(state.iterations() * data.bytes);  // of the XML inside
    state.counters["gz_mb"] = double(QFile(data.gz).size()) / (1024.0 * 1024.0);
}

void BM_ReadXmltvQXmlStreamReader(benchmark::State& state) {
    const GuideData& data = Data();
    qint64 programmes = 0;
    for (auto _ : state) {
        QFile file(data.xml);
        file.open(QIODevice::ReadOnly);
        QXmlStreamReader reader(&file);
        qint64 count = 0;
        qint64 textBytes = 0;
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::StartElement && reader.name() == u"programme") {
                const QXmlStreamAttributes attributes = reader.attributes();
                textBytes += attributes.value(QLatin1String("start")).size() +
                             attributes.value(QLatin1String("channel")).size();
                ++count;
            } else if (token == QXmlStreamReader::Characters) {
                textBytes += reader.text().size();
            }
        }
        if (reader.hasError()) state.SkipWithError(reader.errorString().toUtf8().constData());
        programmes = count;
        benchmark::DoNotOptimize(textBytes);
    }
    state.SetBytesProcessed(state.iterations() * data.bytes);
    state.counters["programmes"] = double(programmes);
}

void BM_ReadXmltvLibxml2TextReader(benchmark::State& state) {
    const GuideData& data = Data();
    const QByteArray path = QFile::encodeName(data.xml);
    qint64 programmes = 0;
    for (auto _ : state) {
        xmlTextReaderPtr reader = xmlReaderForFile(path.constData(), nullptr, XML_PARSE_NONET);
        qint64 count = 0;
        qint64 textBytes = 0;
        int rc = 0;
        while ((rc = xmlTextReaderRead(reader)) == 1) {
            const int type = xmlTextReaderNodeType(reader);
            if (type == XML_READER_TYPE_ELEMENT &&
                xmlStrEqual(xmlTextReaderConstLocalName(reader), BAD_CAST "programme")) {
                xmlChar* start = xmlTextReaderGetAttribute(reader, BAD_CAST "start");
                xmlChar* channel = xmlTextReaderGetAttribute(reader, BAD_CAST "channel");
                textBytes += xmlStrlen(start) + xmlStrlen(channel);
                xmlFree(start);
                xmlFree(channel);
                ++count;
            } else if (type == XML_READER_TYPE_TEXT) {
                textBytes += xmlStrlen(xmlTextReaderConstValue(reader));
            }
        }
        xmlFreeTextReader(reader);
        if (rc != 0) state.SkipWithError("libxml2 read failed");
        programmes = count;
        benchmark::DoNotOptimize(textBytes);
    }
    state.SetBytesProcessed(state.iterations() * data.bytes);
    state.counters["programmes"] = double(programmes);
}

// The guide file a load makes, as the shell writes it (its schema, then INSERT statements).
QByteArray LoadedGuideAsSql() {
    const QString loaded = CopyOfCatalogue(QStringLiteral("rows.dat"));
    {
        CDaoDatabase db;
        db.Open(loaded, false, false, CatalogueConnectText(CataloguePassword()));
        CGuideLoader(db).Load({Data().xml});
    }
    QProcess shell;
    shell.start(QStringLiteral("sqlcipher"), {QStringLiteral("-batch"), GuideFilePath(loaded)});
    shell.write(
        ".schema\n.mode insert Channel\nselect * from Channel;\n"
        ".mode insert ChannelName\nselect * from ChannelName;\n"
        ".mode insert Programme\nselect * from Programme;\n");
    shell.closeWriteChannel();
    shell.waitForFinished(-1);
    return shell.readAllStandardOutput();
}

void BM_ShellInsertSameRows(benchmark::State& state) {
    const QByteArray rows = LoadedGuideAsSql();
    const QString script = Data().dir.filePath(QStringLiteral("insert.sql"));
    {
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        file.write("BEGIN;\n" + rows + "COMMIT;\n");
    }
    QElapsedTimer clock;
    qint64 totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = Data().dir.filePath(QStringLiteral("shell-guide.dat"));
        QFile::remove(target);
        state.ResumeTiming();
        clock.start();
        QProcess shell;
        shell.start(QStringLiteral("sqlcipher"), {QStringLiteral("-batch"), QStringLiteral("-init"),
                                                  script, target, QStringLiteral(".quit")});
        shell.waitForFinished(-1);
        totalMs += clock.elapsed();
        if (shell.exitCode() != 0) state.SkipWithError("the sqlcipher shell failed");
    }
    QFile::remove(script);
    g_shellSeconds = double(totalMs) / 1000.0 / double(state.iterations());
    state.counters["rows"] = double(rows.count("INSERT INTO"));
}

qint64 StatusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ')[0].toLongLong();
    }
    return -1;
}

// Opens a catalogue and, when a guide is named, loads it (whether it is kept or refused), then
// prints its peak resident memory (KiB): what this program does when run again as
// "--load-once CATALOGUE [GUIDE]".
int LoadOnce(const QString& catalogue, const QString& guide) {
    CDaoDatabase db;
    db.Open(catalogue, false, false, CatalogueConnectText(CataloguePassword()));
    if (!guide.isEmpty()) CGuideLoader(db).Load({guide});
    db.Close();
    std::printf("%lld\n", static_cast<long long>(StatusKiB("VmHWM:")));
    return 0;
}

// The peak resident memory (KiB) of this program run again with `arguments`; -1 on failure.
qint64 ChildPeakKiB(const QStringList& arguments) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(-1) || child.exitCode() != 0) return -1;
    bool ok = false;
    const qint64 kib = child.readAllStandardOutput().trimmed().toLongLong(&ok);
    return ok ? kib : -1;
}

// The load's peak memory above that of the same program opening the catalogue only.
double PeakAboveMiB(const QString& guide) {
    const QString once = QStringLiteral("--load-once");
    const qint64 own = ChildPeakKiB({once, CopyOfCatalogue(QStringLiteral("own.dat"))});
    const qint64 loading = ChildPeakKiB({once, CopyOfCatalogue(QStringLiteral("peak.dat")), guide});
    return own < 0 || loading < 0 ? -1.0 : double(loading - own) / 1024.0;
}

// Loads the guide file into a fresh copy of the catalogue, opening it included: the time.
void ReportLoads(benchmark::State& state, const QString& guide) {
    GuideLoadResult result;
    double seconds = 0;
    for (auto _ : state) {
        const QString target = CopyOfCatalogue(QStringLiteral("load.dat"));
        QElapsedTimer clock;
        clock.start();
        CDaoDatabase db;
        db.Open(target, false, false, CatalogueConnectText(CataloguePassword()));
        result = CGuideLoader(db).Load({guide});
        db.Close();
        const double elapsed = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        if (!result.Ok()) state.SkipWithError(result.message.toUtf8().constData());
    }
    state.counters["programmes"] = result.counts.programmes;
    state.counters["peak_mb_above"] = PeakAboveMiB(guide);
    if (g_shellSeconds > 0)
        state.counters["shell_ratio"] = seconds / double(state.iterations()) / g_shellSeconds;
}

void BM_LoadGuide(benchmark::State& state) {
    ReportLoads(state, Data().xml);
}

void BM_LoadGuideGzip(benchmark::State& state) {
    ReportLoads(state, Data().gz);
}

// One programme whose description is 200 MB (cut at 64 KiB as it streams past).
void BM_LoadGuideWithA200MBDescription(benchmark::State& state) {
    const QString path = Data().dir.filePath(QStringLiteral("huge.xml"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("<tv><channel id=\"channel0000.example\"/><programme start=\"" +
                   Data().from.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
                   "\" stop=\"" +
                   Data().from.addSecs(3600).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
                   "\" channel=\"channel0000.example\"><title>Long</title><desc>");
        const QByteArray chunk = QByteArray("long text ").repeated(100000);
        for (int i = 0; i < 200; ++i) file.write(chunk);
        file.write("</desc></programme></tv>\n");
    }
    const double mb = double(QFile(path).size()) / (1024.0 * 1024.0);
    g_shellSeconds = 0;  // no shell ratio for this one
    ReportLoads(state, path);
    state.counters["file_mb"] = mb;
    QFile::remove(path);
}

void BM_NowNext(benchmark::State& state) {
    const QString target = CopyOfCatalogue(QStringLiteral("lookup.dat"));
    CDaoDatabase db;
    db.Open(target, false, false, CatalogueConnectText(CataloguePassword()));
    CGuideLoader(db).Load({Data().xml});
    const CGuideLookup lookup(db);
    const QDateTime now = Data().from.addDays(3);
    int station = 0;
    int found = 0;
    for (auto _ : state) {
        const GuideNowNext nowNext =
            lookup.NowNext(QStringLiteral("ZT%1").arg(station % 1000 + 1, 4, 10, QLatin1Char('0')),
                           now.addSecs(station * 60));
        found += nowNext.now && nowNext.next ? 1 : 0;
        ++station;
    }
    state.counters["with_now_and_next"] = double(found) / double(state.iterations());
}

QString StationCode(int index) {
    return QStringLiteral("ZT%1").arg(index % 1000 + 1, 4, 10, QLatin1Char('0'));
}

// A refresh of the guide while the window shows it: an old guide is in place, and another
// thread, on a connection of its own, asks now/next every 100 ms as the status line and the
// station details do. The load's time, the slowest answer, and any answer that failed.
void BM_LoadWhileTheWindowReads(benchmark::State& state) {
    const QString target = CopyOfCatalogue(QStringLiteral("window.dat"));
    GuideLoadResult result;
    double slowestMs = 0;
    int reads = 0;
    int failures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            CDaoDatabase db;
            db.Open(target, false, false, CatalogueConnectText(CataloguePassword()));
            CGuideLoader(db).Load({Data().xml});
        }
        state.ResumeTiming();
        std::atomic<bool> loading{true};
        std::thread window([&] {
            CDaoDatabase db;
            db.Open(target, false, true, CatalogueConnectText(CataloguePassword()));
            const CGuideLookup lookup(db);
            for (int i = 0; loading; ++i) {
                QElapsedTimer clock;
                clock.start();
                try {
                    lookup.NowNext(StationCode(i), Data().from.addDays(3));
                } catch (const CDaoException&) {
                    ++failures;
                }
                slowestMs = std::max(slowestMs, double(clock.nsecsElapsed()) / 1e6);
                ++reads;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        QElapsedTimer clock;
        clock.start();
        {
            CDaoDatabase db;
            db.Open(target, false, false, CatalogueConnectText(CataloguePassword()));
            result = CGuideLoader(db).Load({Data().xml});
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        loading = false;
        window.join();
        if (!result.Ok()) state.SkipWithError(result.message.toUtf8().constData());
    }
    state.counters["programmes"] = result.counts.programmes;
    state.counters["xml_mb"] = double(Data().bytes) / (1024.0 * 1024.0);
    state.counters["slowest_read_ms"] = slowestMs;
    state.counters["reads"] = reads;
    state.counters["failed_reads"] = failures;
}

// 200,000 channels that no station uses, each with an id of 64 KB, gzip-compressed: the load
// refuses it (nothing matches) in bounded memory.
void BM_LoadHostileGuide(benchmark::State& state) {
    const int channels = int(state.range(0));
    const QString path = Data().dir.filePath(QStringLiteral("hostile.xml.gz"));
    {
        gzFile out = gzopen(QFile::encodeName(path).constData(), "wb1");
        const QByteArray padding(64000, 'x');
        gzputs(out, "<tv>\n");
        for (int c = 0; c < channels; ++c) {
            const QByteArray element = "<channel id=\"" + QByteArray::number(c) + padding +
                                       "\"><display-name>Nobody</display-name></channel>\n";
            gzwrite(out, element.constData(), unsigned(element.size()));
        }
        gzputs(out, "</tv>\n");
        gzclose(out);
    }
    GuideLoadResult result;
    for (auto _ : state) {
        const QString target = CopyOfCatalogue(QStringLiteral("hostile.dat"));
        QElapsedTimer clock;
        clock.start();
        CDaoDatabase db;
        db.Open(target, false, false, CatalogueConnectText(CataloguePassword()));
        result = CGuideLoader(db).Load({path});
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    if (result.counts.unusedChannels != channels)
        state.SkipWithError(result.message.toUtf8().constData());
    state.counters["gz_mb"] = double(QFile(path).size()) / (1024.0 * 1024.0);
    state.counters["peak_mb_above"] = PeakAboveMiB(path);
    QFile::remove(path);
}

qint64 FolderBytes(const QString& folder) {
    qint64 bytes = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) bytes += file.size();
    return bytes;
}

// Ten loads, the large guide and a small one in turn, into one catalogue: the files then,
// beside those of a fresh catalogue given only the last (small) guide.
void BM_AlternatingLoadsKeepFilesSmall(benchmark::State& state) {
    const QString small = Data().dir.filePath(QStringLiteral("small.xml"));
    WriteGeneratedGuide(small, Data().from, {10, 2});
    QTemporaryDir many;
    QTemporaryDir once;
    const QString repeated = many.filePath(QStringLiteral("zentavo.dat"));
    const QString single = once.filePath(QStringLiteral("zentavo.dat"));
    QFile::copy(Data().catalogue, repeated);
    QFile::copy(Data().catalogue, single);
    double largestMb = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            CDaoDatabase db;
            db.Open(repeated, false, false, CatalogueConnectText(CataloguePassword()));
            CGuideLoader(db).Load({i % 2 == 0 ? Data().xml : small});
            db.Close();
            largestMb = std::max(largestMb, double(FolderBytes(many.path())) / (1024.0 * 1024.0));
        }
    }
    {
        CDaoDatabase db;
        db.Open(single, false, false, CatalogueConnectText(CataloguePassword()));
        CGuideLoader(db).Load({small});
    }
    const double afterMb = double(FolderBytes(many.path())) / (1024.0 * 1024.0);
    const double lastOnlyMb = double(FolderBytes(once.path())) / (1024.0 * 1024.0);
    state.counters["largest_mb"] = largestMb;
    state.counters["after_ten_mb"] = afterMb;
    state.counters["last_only_mb"] = lastOnlyMb;
    state.counters["ratio"] = afterMb / lastOnlyMb;
}

}  // namespace

BENCHMARK(BM_ReadXmltvOwnReader)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadXmltvOwnReaderGzip)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadXmltvQXmlStreamReader)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadXmltvLibxml2TextReader)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ShellInsertSameRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_LoadGuide)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_LoadGuideGzip)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_NowNext)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadWhileTheWindowReads)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();
BENCHMARK(BM_LoadHostileGuide)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();
BENCHMARK(BM_AlternatingLoadsKeepFilesSmall)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadGuideWithA200MBDescription)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--load-once") == 0)
        return LoadOnce(QString::fromLocal8Bit(argv[2]),
                        QString::fromLocal8Bit(argc > 3 ? argv[3] : ""));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
