// The browse tree on a 100,000-station catalogue: what start-up pays to decide which nodes
// exist, what the user waits for when expanding the largest node, and the memory the tree
// holds with every node expanded. The file is made once per run in a temporary directory (or
// taken from ZENTAVO_LARGE_CATALOGUE when that names an existing file).
#include <benchmark/benchmark.h>


#include <sys/resource.h>

#include "browse/browse_tree_model.h"
#include "catalogue/catalogue_settings.h"
#include "catalogue/client_db_manager.h"
#include "large_catalogue.h"
#include "platform/user_prompt.h"

namespace {


void Fill(CBrowseTreeModel& model) {
    model.Clear();
    for (BrowseBranch branch : kAllBranches) model.AddBranch(branch);
}

// The branch's node with the most stations, found by reading each of its nodes once.
QModelIndex LargestNode(CBrowseTreeModel& model, int b) {
    QModelIndex largest;
    int most = -1;
    const QModelIndex branch = model.index(b, 0);
    for (int n = 0; n < model.rowCount(branch); ++n) {
        const QModelIndex node = model.index(n, 0, branch);
        model.LoadLeaves(node);
        if (model.rowCount(node) > most) {
            most = model.rowCount(node);
            largest = node;
        }
    }
    return largest;
}

long PeakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

void BM_FillTreeNodes(benchmark::State& state) {
    CLoadedCatalogue loaded(LargeCataloguePath());
    CBrowseTreeModel model(loaded.Db());
    for (auto _ : state) Fill(model);
}

// Argument: the branch (country, genre, language, type).
void BM_ExpandLargestNode(benchmark::State& state) {
    CLoadedCatalogue loaded(LargeCataloguePath());
    CBrowseTreeModel model(loaded.Db());
    Fill(model);
    const int branch = int(state.range(0));
    const int row = LargestNode(model, branch).row();
    for (auto _ : state) {
        state.PauseTiming();
        Fill(model);
        const QModelIndex node = model.index(row, 0, model.index(branch, 0));
        state.ResumeTiming();
        model.LoadLeaves(node);
    }
    state.counters["stations"] = model.rowCount(model.index(row, 0, model.index(branch, 0)));
}

void BM_ExpandEveryNode(benchmark::State& state) {
    CLoadedCatalogue loaded(LargeCataloguePath());
    CBrowseTreeModel model(loaded.Db());
    for (auto _ : state) {
        Fill(model);
        for (int branch = 0; branch < model.rowCount(); ++branch) LargestNode(model, branch);
    }
    state.counters["leaves"] = model.LeafCount();
    state.counters["peak_MB"] = double(PeakResidentMB());
}

BENCHMARK(BM_FillTreeNodes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandLargestNode)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandEveryNode)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
