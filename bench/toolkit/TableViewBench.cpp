// SPDX-License-Identifier: Apache-2.0
// TableView with 10,000 rows in 26 sections: what a list screen pays after reloadData() until the
// table is drawn, and for a scroll to its last row. The data source is trivial, so the figures
// are the table's own cost.

#include "screens/toolkit/TableView.h"
#include "screens/toolkit/TableViewDataSource.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QPixmap>

namespace {

// Times a table view with Google Benchmark, drawing offscreen unless the environment already names
// a Qt platform. Both benchmarks give a 390 by 780 table the same data source, whose row count
// comes from the benchmark's argument, and grab the viewport inside the timed loop so that
// painting is counted. One reloads before each grab; the other loads once, then goes to the top
// and down to the last row on each pass.
class Rows : public TableViewDataSource {
public:
    // Integer division drops the remainder: 10,000 / 26 gives 384 rows a section, 9,984 in all.
    explicit Rows(int total) : perSection(total / 26) {}
    int perSection;
    int numberOfSections(TableView&) override { return 26; }
    int numberOfRowsInSection(TableView&, int) override { return perSection; }
    QString titleForHeaderInSection(TableView&, int section) override {
        return QString(QChar('A' + section));
    }
    TableViewCell* cellForRowAt(TableView& table, const IndexPath& at) override {
        TableViewCell* cell = table.dequeueReusableCell(QStringLiteral("clientCell"));
        cell->textLabel()->setText(
            QStringLiteral("Apellidos %1, Nombre %2").arg(at.section).arg(at.row));
        return cell;
    }
};

void BM_ReloadAndDraw(benchmark::State& state) {
    Rows rows(static_cast<int>(state.range(0)));
    TableView table;
    table.resize(390, 780);
    table.setDataSource(&rows);
    table.show();
    for (auto _ : state) {
        table.reloadData();
        QPixmap drawn = table.viewport()->grab();
        benchmark::DoNotOptimize(drawn);
    }
}
BENCHMARK(BM_ReloadAndDraw)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_ScrollToLastRowAndDraw(benchmark::State& state) {
    Rows rows(static_cast<int>(state.range(0)));
    TableView table;
    table.resize(390, 780);
    table.setDataSource(&rows);
    table.show();
    table.reloadData();
    for (auto _ : state) {
        // Going back to the top first gives each pass the same distance to scroll; otherwise only
        // the first would have to move.
        table.scrollToTop();
        table.scrollToRow({25, rows.perSection - 1});
        QPixmap drawn = table.viewport()->grab();
        benchmark::DoNotOptimize(drawn);
    }
}
BENCHMARK(BM_ScrollToLastRowAndDraw)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication is built, which picks its platform plugin then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
