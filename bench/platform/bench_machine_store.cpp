// Reading a machine store file with many values in one key, and the same names again in a
// repeated section (the later line wins): the merge must stay linear in the number of values.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>

#include "platform/machine_store.h"

namespace {

QByteArray StoreText(int values) {
    QByteArray text = "Windows Registry Editor Version 5.00\n";
    for (int section = 0; section < 2; ++section) {
        text += "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Bench]\n";
        for (int i = 0; i < values; ++i)
            text += "\"Value" + QByteArray::number(i) +
                    "\"=dword:" + QByteArray::number(section, 16).rightJustified(8, '0') + "\n";
    }
    return text;
}

void OpenKeyOfALargeStore(benchmark::State& state) {
    const int values = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath("registry.reg");
    {
        const QByteArray text = StoreText(values);
        std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
        std::fwrite(text.constData(), 1, size_t(text.size()), file);
        std::fclose(file);
    }
    for (auto _ : state) {
        CMachineStore store(path);  // a new store reads the whole file
        auto key = store.OpenKey("SOFTWARE\\Bench");
        if (!key || key->ValueNames().size() != values) state.SkipWithError("values lost");
    }
    state.SetItemsProcessed(state.iterations() * values * 2);
}
BENCHMARK(OpenKeyOfALargeStore)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
