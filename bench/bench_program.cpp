// Programs in the window: steps per second with no step delay through the
// real hand-over to the main thread, with the window shown on the page
// "Programm" and line marking on; loading and saving a program of 10,000
// lines, in the file unit alone and through the program page; and deleting
// 100,000 marked lines.
#include "measure/logic/programfile.h"
#include "measure/runner.h"
#include "measure/velmora.h"
#include "measure/velmora_program.h"
#include "platform/qt/trackbar.h"
#include "support/qtapp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

std::vector<std::string> Counting(int lines)
{
    std::vector<std::string> p{"PROGRAMM"};
    for (int i = 0; i < lines; ++i) p.push_back(i % 2 ? " Zahl + 1" : " \tAusg\xE4nge = XXXXXXXT");
    p.push_back("ENDE.");
    return p;
}

std::string TempPath(const char* name) { return "/tmp/bench_program_" + std::to_string(getpid()) + "_" + name; }

void BM_StepsPerSecondNoDelay(benchmark::State& state)
{
    testsupport::QtApp();
    TForm1 form;
    form.show();
    form.SetActivePage(form.TabSheet6);
    TProgramPage& page = *form.Program;
    const int body = 20000;
    page.ProgramList().SetItems(Counting(body));
    page.Slider1->setValue(0);
    QTimer heartbeat;
    heartbeat.start(100);
    for (auto _ : state) {
        page.ButtonRUNClick();
        while (page.ButtonRUN->text() != QString::fromLatin1(TProgramPage::kStart))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.SetItemsProcessed(state.iterations() * (body + 2));
    state.counters["steps_per_second"] =
        benchmark::Counter(double(state.iterations()) * (body + 2), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StepsPerSecondNoDelay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ProgramFileRead10000(benchmark::State& state)
{
    const std::string path = TempPath("read.vlx");
    programfile::WriteProgramFile(path, Counting(9998));
    for (auto _ : state) benchmark::DoNotOptimize(programfile::ReadProgramFile(path));
    std::remove(path.c_str());
}
BENCHMARK(BM_ProgramFileRead10000)->Unit(benchmark::kMillisecond);

void BM_ProgramFileWrite10000(benchmark::State& state)
{
    const std::string path = TempPath("write.vlx");
    const auto program = Counting(9998);
    for (auto _ : state) benchmark::DoNotOptimize(programfile::WriteProgramFile(path, program));
    std::remove(path.c_str());
}
BENCHMARK(BM_ProgramFileWrite10000)->Unit(benchmark::kMillisecond);

// Through the page: the file read and the list filled, or the list read out
// and the file written.
void BM_PageLoad10000(benchmark::State& state)
{
    testsupport::QtApp();
    const std::string path = TempPath("load.vlx");
    programfile::WriteProgramFile(path, Counting(9998));
    TForm1 form;
    form.show();
    form.SetActivePage(form.TabSheet6);
    for (auto _ : state) benchmark::DoNotOptimize(form.Program->LoadProgramFile(path));
    std::remove(path.c_str());
}
BENCHMARK(BM_PageLoad10000)->Unit(benchmark::kMillisecond);

void BM_PageSave10000(benchmark::State& state)
{
    testsupport::QtApp();
    const std::string path = TempPath("save.vlx");
    TForm1 form;
    form.Program->ProgramList().SetItems(Counting(9998));
    for (auto _ : state)
        benchmark::DoNotOptimize(programfile::WriteProgramFile(path, form.Program->ProgramList().Items()));
    std::remove(path.c_str());
}
BENCHMARK(BM_PageSave10000)->Unit(benchmark::kMillisecond);

// "Zeile Löschen" on 100,000 marked lines through the page, the list's
// relayout included. They are marked as a shift-click marks them: one range,
// the caret on its first line.
void BM_DeleteMarkedLines100000(benchmark::State& state)
{
    testsupport::QtApp();
    TForm1 form;
    form.Timer1->stop();
    form.show();
    form.SetActivePage(form.TabSheet6);
    TProgramPage& page = *form.Program;
    const int marked = 100000;
    const auto program = Counting(marked);
    QListView* list = page.ListBox1;
    for (auto _ : state) {
        state.PauseTiming();
        page.ProgramList().SetItems(program);
        QAbstractItemModel* items = list->model();
        list->selectionModel()->select(QItemSelection(items->index(1, 0), items->index(marked, 0)),
                                       QItemSelectionModel::ClearAndSelect);
        list->selectionModel()->setCurrentIndex(items->index(1, 0), QItemSelectionModel::NoUpdate);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        page.Lschen2Click();
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (page.ProgramList().Count() != 2) state.SkipWithError("the marked lines are still there");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteMarkedLines100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
