// The dictionary editor on a large word list, beside the plain way of showing one (a list widget
// with one item per word, searched item by item) in the same run:
//  - opening the editor until its list is loaded and shown ("Loading Completed");
//  - typing a prefix and getting its first word selected;
//  - adding a word and removing it again;
//  - how long the window is held up (the longest stretch without a turn of its event loop) when
//    the loaded list is shown: a list view that lays out every row, beside the editor's view.
// The list is LEXORAN_BENCH_WORDS or the 664k-line american-english-insane list.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "editor/edit_dictionary.h"
#include "editor/uniform_list_view.h"
#include "editor/word_list_model.h"
#include "support/word_lists.h"
#include "ui/ansi_text.h"
#include "words/letters.h"
#include "words/word_list_file.h"

namespace {

using lexoran::editor::CEditDictionary;

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_editor_list";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qgetenv("QT_QPA_PLATFORM").isEmpty())
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

std::string ListPath() {
    const char* chosen = std::getenv("LEXORAN_BENCH_WORDS");
    return chosen != nullptr ? chosen : lexoran::test_support::kSystemWordList;
}

bool HaveList(benchmark::State& state) {
    if (QFile::exists(QFile::decodeName(ListPath().c_str())))
        return true;
    state.SkipWithError("word list not found; set LEXORAN_BENCH_WORDS");
    return false;
}

// The longest turn of the event loop that Spin has seen, in milliseconds: how long the window
// was held up at most.
double longestTurnMs = 0;

void Turn() {
    QElapsedTimer turn;
    turn.start();
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    longestTurnMs = std::max(longestTurnMs, turn.nsecsElapsed() / 1e6);
}

void Spin(const std::function<bool()>& done) {
    while (!done()) Turn();
}

// Turns of the event loop for `ms` milliseconds, so that delayed layouts and paints happen.
void Settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) Turn();
}

std::unique_ptr<CEditDictionary> OpenEditor() {
    auto editor = std::make_unique<CEditDictionary>(ListPath(), nullptr, nullptr);
    editor->show();
    Spin([&] { return editor->statusText() == "Loading Completed"; });
    Settle(100);  // laid out and painted
    return editor;
}

// The plain way: the file read and split on the user-interface thread, one item per word, the
// widget sorting them.
struct PlainList {
    QWidget window;
    QListWidget* list = new QListWidget(&window);

    PlainList() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        list->setSortingEnabled(true);
        window.resize(300, 400);
    }

    void Load() {
        QFile file(QFile::decodeName(ListPath().c_str()));
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = file.readAll();
        QStringList words;
        qsizetype start = -1;
        for (qsizetype i = 0; i <= bytes.size(); ++i) {
            const bool letter =
                i < bytes.size() && lexoran::IsLetter(static_cast<unsigned char>(bytes[i]));
            if (letter && start < 0)
                start = i;
            if (!letter && start >= 0) {
                words.append(lexoran::ui::FromAnsi(
                    std::string_view(bytes.constData() + start, std::size_t(i - start))));
                start = -1;
            }
        }
        list->addItems(words);
        window.show();
        QApplication::processEvents();
    }

    // The first item from the top that starts with the text, in any case, as a list box finds it.
    void SelectPrefix(const QString& prefix) {
        const QModelIndexList hits = list->model()->match(
            list->model()->index(0, 0), Qt::DisplayRole, prefix, 1, Qt::MatchStartsWith);
        if (hits.isEmpty()) {
            list->clearSelection();
            return;
        }
        list->setCurrentRow(hits.first().row());
        list->scrollToItem(list->currentItem());
    }

    void AddThenRemove(const QString& word) {
        const auto exact = [&] {
            return list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, word, 1,
                                        Qt::MatchFixedString);
        };
        if (!exact().isEmpty())
            return;
        list->addItem(word);
        const QModelIndexList hit = exact();
        if (!hit.isEmpty())
            delete list->takeItem(hit.first().row());
    }
};

const char* const kPrefixes[] = {"zebr", "mult", "anti", "qu", "Tho", "pneumono"};

void BM_OpenEditor(benchmark::State& state) {
    App();
    if (!HaveList(state))
        return;
    int words = 0;
    double held = 0;
    for (auto _ : state) {
        longestTurnMs = 0;
        auto editor = OpenEditor();
        held = std::max(held, longestTurnMs);
        words = editor->words().Count();
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    state.counters["words"] = words;
    state.counters["held_ms"] = held;  // the longest the window went without an event turn
}

// Showing the loaded list in a view, as the editor does at the end of its load: the time is the
// longest the window is held up (one turn of its event loop), from the model showing its rows
// until they are laid out and painted.
void Configure(QListView* view) {
    view->setUniformItemSizes(true);  // as the editor had it: rows still laid out one by one
}
void Configure(lexoran::editor::UniformListView*) {}

template <class View>
void BM_ShowListHeldUp(benchmark::State& state) {
    App();
    if (!HaveList(state))
        return;
    lexoran::WordStore store;
    lexoran::LoadControl control;
    control.readForm = true;  // the editor's reading, and its store without lookups
    control.lookups = false;
    control.path = ListPath();
    lexoran::LoadWordList(store, control);
    lexoran::editor::WordListModel model(store);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new View(&window);
    Configure(view);
    view->setModel(&model);
    layout->addWidget(view);
    window.resize(300, 400);
    window.show();
    Settle(50);
    for (auto _ : state) {
        model.setShown(false);
        Settle(20);
        longestTurnMs = 0;
        QElapsedTimer reset;
        reset.start();
        model.setShown(true);
        longestTurnMs = reset.nsecsElapsed() / 1e6;
        Settle(100);
        state.SetIterationTime(longestTurnMs / 1000);
    }
    state.counters["rows"] = model.rowCount();
}

void BM_OpenPlainList(benchmark::State& state) {
    App();
    if (!HaveList(state))
        return;
    int words = 0;
    for (auto _ : state) {
        auto plain = std::make_unique<PlainList>();
        plain->Load();
        words = plain->list->count();
        state.PauseTiming();
        plain.reset();
        state.ResumeTiming();
    }
    state.counters["words"] = words;
}

void BM_PrefixEditor(benchmark::State& state) {
    App();
    if (!HaveList(state))
        return;
    auto editor = OpenEditor();
    auto* field = qobject_cast<QLineEdit*>(editor->control(lexoran::editor::kEditorSearchField));
    std::size_t i = 0;
    for (auto _ : state) {
        field->setText(QString::fromLatin1(kPrefixes[i++ % std::size(kPrefixes)]));
        benchmark::DoNotOptimize(editor->selectedRow());
    }
}

void BM_PrefixPlainList(benchmark::State& state) {
    App();
    if (!HaveList(state))
        return;
    PlainList plain;
    plain.Load();
    std::size_t i = 0;
    for (auto _ : state) {
        plain.SelectPrefix(QString::fromLatin1(kPrefixes[i++ % std::size(kPrefixes)]));
        benchmark::DoNotOptimize(plain.list->currentRow());
    }
}

void BM_AddRemoveEditor(benchmark::State& state) {
    App();
    if (!HaveList(state))
        return;
    auto editor = OpenEditor();
    auto* add = qobject_cast<QLineEdit*>(editor->control(lexoran::editor::kEditorAddField));
    auto* remove = qobject_cast<QLineEdit*>(editor->control(lexoran::editor::kEditorRemoveField));
    add->setText(QStringLiteral("mmmxyzzy"));
    remove->setText(QStringLiteral("mmmxyzzy"));
    for (auto _ : state) {
        editor->Add();
        editor->Remove();
    }
    if (editor->words().Count() == 0)
        state.SkipWithError("nothing loaded");
}

void BM_AddRemovePlainList(benchmark::State& state) {
    App();
    if (!HaveList(state))
        return;
    PlainList plain;
    plain.Load();
    for (auto _ : state) plain.AddThenRemove(QStringLiteral("mmmxyzzy"));
}

// Each benchmark repeats five times; the reports give the median of the five.
#define LEXORAN_EDITOR_BENCH(name, iterations) \
    BENCHMARK(name)                            \
        ->Unit(benchmark::kMillisecond)        \
        ->UseRealTime()                        \
        ->Iterations(iterations)               \
        ->Repetitions(5)                       \
        ->ReportAggregatesOnly(true)

LEXORAN_EDITOR_BENCH(BM_OpenEditor, 2);
LEXORAN_EDITOR_BENCH(BM_OpenPlainList, 1);
LEXORAN_EDITOR_BENCH(BM_PrefixEditor, 200);
LEXORAN_EDITOR_BENCH(BM_PrefixPlainList, 12);
LEXORAN_EDITOR_BENCH(BM_AddRemoveEditor, 20);
LEXORAN_EDITOR_BENCH(BM_AddRemovePlainList, 4);
BENCHMARK(BM_ShowListHeldUp<QListView>)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ShowListHeldUp<lexoran::editor::UniformListView>)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
