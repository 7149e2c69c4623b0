// The source tree's layers, held against every #include in it: a folder may include only itself
// and the folders under it, the core may include no Qt, X11 or Wayland header, and X11's own
// headers belong to the X11 backend alone. Tests, benches
// and tools are not layers and are not read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each folder of src/ (a file of the ticker's text format counts as its own room) and what it
// may include besides itself. The core is everything from base to play.
struct Room {
    const char* name;
    std::set<std::string> mayInclude;
    bool core;
};

const std::vector<Room>& Rooms() {
    static const std::vector<Room> rooms = {
        {"base", {}, true},
        {"platform", {"base"}, true},
        {"platform/fake", {"base", "platform"}, true},
        {"ticker_text", {}, true},
        {"words", {"base"}, true},
        {"board", {"base", "platform"}, true},
        {"play", {"base", "platform", "words", "board"}, true},
        // Backends and programs: not the core, each still pointing down only.
        {"platform/x11", {"base", "platform"}, false},
        {"platform/wayland", {"base", "platform"}, false},
        {"platform/choice", {"base", "platform", "platform/x11", "platform/wayland"}, false},
        {"settings", {"base"}, false},
        {"cli",
         {"base", "platform", "platform/fake", "platform/x11", "platform/wayland",
          "platform/choice", "words", "board", "play", "ticker_text", "settings"},
         false},
        {"ui", {"base", "platform", "words", "board", "play"}, false},
        {"ticker", {"ticker_text", "ui"}, false},
        {"editor", {"base", "words", "ui", "settings"}, false},
        {"app",
         {"base", "platform", "platform/fake", "platform/x11", "platform/wayland",
          "platform/choice", "words", "board", "play", "ticker_text", "ticker", "ui", "editor",
          "settings"},
         false},
    };
    return rooms;
}

// The room a path under src/ belongs to ("board/letter_reader.h" -> "board"), or empty.
std::string RoomOf(const std::string& path) {
    if (path.rfind("ticker/ticker_text.", 0) == 0)
        return "ticker_text";
    std::string best;
    for (const Room& room : Rooms()) {
        const std::string prefix = std::string(room.name) + "/";
        if (path.rfind(prefix, 0) == 0 && prefix.size() > best.size() + 1)
            best = room.name;
    }
    return best;
}

const Room* FindRoom(const std::string& name) {
    for (const Room& room : Rooms())
        if (name == room.name)
            return &room;
    return nullptr;
}

// Every include of the tree under `src` that breaks the rules, one line each.
std::vector<std::string> Violations(const fs::path& src) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    static const std::regex foreignHeader(R"(^(Q[A-Za-z]*|X11/.*|wayland-.*|xcb/.*)$)");
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        const std::string file = fs::relative(entry.path(), src).generic_string();
        const std::string roomName = RoomOf(file);
        const Room* room = FindRoom(roomName);
        if (room == nullptr) {
            found.push_back(file + ": in no known layer");
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include))
                continue;
            const std::string target = m[2];
            const std::string where = file + ":" + std::to_string(number) + ": " + target;
            if (m[1] == "<") {
                const std::string first = target.substr(0, target.find('/'));
                if (room->core && (std::regex_match(target, foreignHeader) ||
                                   std::regex_match(first, foreignHeader)))
                    found.push_back(where + " (the core includes no Qt, X11 or Wayland header)");
                else if ((first == "X11" || first == "xcb") && roomName != "platform/x11")
                    found.push_back(where + " (X11 headers belong to platform/x11)");
                continue;
            }
            const std::string to = RoomOf(target);
            if (to.empty() || to == roomName)
                continue;
            if (!room->mayInclude.contains(to))
                found.push_back(where + " (" + roomName + " may not include " + to + ")");
        }
    }
    return found;
}

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

class TempTree : public ::testing::Test {
protected:
    void SetUp() override {
        root_ =
            fs::temp_directory_path() /
            ("lexoran-layers-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

}  // namespace

TEST(Layers, TheSourceTreeKeepsItsLayers) {
    const std::vector<std::string> found = Violations(fs::path(LEXORAN_SOURCE_DIR) / "src");
    std::string all;
    for (const std::string& v : found) all += v + "\n";
    EXPECT_TRUE(found.empty()) << all;
}

using LayersOnATree = TempTree;

// The checker itself: each planted fault is reported, and a tree that keeps the order is clean.
TEST_F(LayersOnATree, ReportsEachKindOfFault) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;  // a part of the one report, or empty for none
    };
    const Case cases[] = {
        {"board/reader.cpp", "#include \"base/geometry.h\"\n#include \"platform/desktop.h\"\n", ""},
        {"board/up.cpp", "#include \"play/click.h\"\n", "board may not include play"},
        {"words/up.h", "  #  include \"board/letter_reader.h\"\n", "words may not include board"},
        {"base/qt.h", "#include <QString>\n", "no Qt, X11 or Wayland"},
        {"play/x.cpp", "#include <X11/Xlib.h>\n", "no Qt, X11 or Wayland"},
        {"ticker/ticker_text.cpp", "#include \"ui/status_line.h\"\n",
         "ticker_text may not include ui"},
        {"platform/x11/ok.cpp", "#include <X11/Xlib.h>\n#include \"platform/desktop.h\"\n", ""},
        {"platform/desktop.h", "#include \"board/cximage.h\"\n", "platform may not include board"},
        {"cli/wait.cpp", "#include <X11/Xlib.h>\n", "belong to platform/x11"},
        {"app/main.cpp", "#include <QApplication>\n#include \"platform/x11/x11_desktop.h\"\n", ""},
        {"stray/file.cpp", "", "in no known layer"},
    };
    for (const Case& c : cases) {
        fs::remove_all(root_);
        Write(root_ / c.file, c.text);
        const std::vector<std::string> found = Violations(root_);
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(found.empty()) << c.file << ": " << (found.empty() ? "" : found[0]);
        } else {
            ASSERT_EQ(found.size(), 1u) << c.file;
            EXPECT_NE(found[0].find(c.expected), std::string::npos) << found[0];
        }
    }
}
