// Indexing XML texts of the largest size the update check reads, beside Qt's own streaming
// reader going through the same text as the reference.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QXmlStreamReader>

#include <string>

#include "update/xml_document.h"

namespace {

// About 1 MiB: a root with many small elements carrying attributes, as a large update file.
std::string FlatDocument() {
    std::string text = "<?xml version=\"1.0\"?>\n<kvo version=\"021\">\n";
    // Adds lines while the text is shorter than 1 MiB less 100 bytes, so it ends a little over
    // that mark; each href carries an &amp; that both parsers must decode.
    for (int i = 0; text.size() < 1024 * 1024 - 100; ++i)
        text += "  <mirror id=\"" + std::to_string(i) +
                "\" href=\"https://mirror.example/z&amp;21.tar.gz\"/>\n";
    return text + "</kvo>\n";
}

// Depth 3 gives <e><e><e></e></e></e>: deep nesting with no text.
std::string NestedDocument(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<e>";
    for (int i = 0; i < depth; ++i) text += "</e>";
    return text;
}

void Ours(benchmark::State& state, const std::string& text) {
    std::size_t elements = 0;
    for (auto _ : state) {
        CXmlDocument document;
        // A refused parse ends the benchmark with an error and sets no counters.
        if (!document.ParseText(text)) return state.SkipWithError("the document was refused");
        // Only the last iteration's count is kept for the counter.
        elements = document.Elements().size() - 1;
    }
    state.counters["elements"] = static_cast<double>(elements);
    // Bytes are iterations times the text size, so the report shows throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void QtStreamReader(benchmark::State& state, const std::string& text) {
    const QByteArray bytes = QByteArray::fromStdString(text);
    int elements = 0;
    for (auto _ : state) {
        QXmlStreamReader reader(bytes);
        // Reset on each pass so the counter holds the start tags of one reading.
        elements = 0;
        while (!reader.atEnd())
            if (reader.readNext() == QXmlStreamReader::StartElement) ++elements;
    }
    state.counters["elements"] = elements;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Built once at static initialisation, before main runs, so building the texts is never timed.
const std::string kFlat = FlatDocument();
const std::string kNested = NestedDocument(100000);

BENCHMARK_CAPTURE(Ours, Flat1MiB, kFlat)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(QtStreamReader, Flat1MiB, kFlat)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, Nested100k, kNested)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(QtStreamReader, Nested100k, kNested)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
