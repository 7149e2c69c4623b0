#include "platform/wayland/wayland_desktop.h"

#include <algorithm>
#include <map>

#include "platform/system_clock.h"
#include "platform/wayland/wayland_input.h"
#include "platform/wayland/wayland_live_copy.h"
#include "platform/wayland/wayland_screencopy.h"
#include "platform/wayland/wayland_session.h"

namespace lexoran {

namespace {

using wayland::Output;
using wayland::Toplevel;

// Half the width and height of the frame's top-right quarter.
constexpr int kQuarterHalf = 500;

// Where the game was last seen on one output: the centre of its landmark, in screen
// coordinates, and which landmark it was.
struct Placement {
    Point centre;
    std::size_t landmark = 0;
    WindowId window = 0;  // the window whose title passed when the game was seen
};

class WaylandDesktop final : public Desktop {
public:
    WaylandDesktop(std::unique_ptr<wayland::Session> session, const WaylandDesktopOptions& options)
        : session_(std::move(session)),
          copier_(*session_),
          live_(*session_),
          input_(*session_),
          landmarks_(options.landmarks),
          find_(options.findPicture),
          keepGameCopied_(options.keepGameCopied) {
        if (!find_)
            landmarks_.clear();  // nothing to search with: the game is never placed
    }

    std::vector<WindowInfo> windows() override {
        std::vector<WindowInfo> list;
        if (!session_->sync())
            return list;
        for (const Toplevel* t : session_->toplevels()) list.push_back(describe(*t));
        return list;
    }

    // The list is kept from the compositor's events; one round trip brings it up to date.
    // Only a window whose title may pass gets the look at where its game is.
    std::optional<WindowInfo> firstWindow(
        const std::function<bool(std::string_view)>& titleMayPass,
        const std::function<bool(const WindowInfo&)>& accept) override {
        if (!session_->sync())
            return std::nullopt;
        for (const Toplevel* t : session_->toplevels()) {
            if (!titleMayPass(t->title))
                continue;
            if (!t->minimised)
                checkPlacement(outputOf(*t), t->id);
            WindowInfo info = describe(*t);
            if (accept(info))
                return info;
        }
        return std::nullopt;
    }

    std::optional<WindowInfo> window(WindowId id) override {
        if (!session_->sync())
            return std::nullopt;
        const Toplevel* t = session_->toplevel(id);
        if (t == nullptr)
            return std::nullopt;
        return describe(*t);
    }

    WindowId foregroundWindow() override {
        if (!session_->sync())
            return 0;
        for (const Toplevel* t : session_->toplevels()) {
            if (t->activated)
                return t->id;
        }
        return 0;
    }

    // Inside the game's area, the window whose game was seen there (the check at each search
    // for it says whether something came over it); elsewhere the active window on that
    // output: with no stacking order to ask, that is the one a click most likely reaches.
    WindowId windowAt(Point screen) override {
        if (!session_->sync())
            return 0;
        const Output* output = session_->outputAt(screen);
        if (output == nullptr || !output->box.contains(screen))
            return 0;
        const auto placed = placements_.find(output);
        WindowId active = 0;
        for (const Toplevel* t : session_->toplevels()) {
            if (t->minimised || outputOf(*t) != output)
                continue;
            if (placed != placements_.end() && placed->second.window == t->id &&
                GameAreaAround(placed->second.centre).contains(screen)) {
                return t->id;
            }
            if (t->activated && active == 0)
                active = t->id;
        }
        return active;
    }

    std::optional<CxImage> capture(WindowId id, Box windowBox) override {
        if (windowBox.width() <= 0 || windowBox.height() <= 0 || !session_->sync())
            return std::nullopt;
        const Toplevel* t = session_->toplevel(id);
        if (t == nullptr)
            return std::nullopt;
        const Output* output = outputOf(*t);
        if (output == nullptr)
            return std::nullopt;
        const Box frame = describe(*t).frame;
        CxImage image;
        if (!image.create(windowBox.width(), windowBox.height(), 24))
            return std::nullopt;
        if (!copyScreen(*output, windowBox.translated(frame.left, frame.top), frame, image))
            return std::nullopt;
        return image;
    }

    Point pointer() override { return input_.pointer(); }
    void movePointer(Point screen) override { input_.move(screen); }
    void injectButton(MouseButton button, bool down) override {
        input_.button(button == MouseButton::Left, down);
    }
    void injectKey(Key key, bool down) override { input_.key(key == Key::Control, down); }
    bool buttonPressed(MouseButton button) override {
        return input_.held(button == MouseButton::Left);
    }
    bool buttonsSwapped() override { return false; }

    // The machine's clock and priority, as every backend has them.
    int raisePriority() override { return clock_.raisePriority(); }
    void restorePriority(int previous) override { clock_.restorePriority(previous); }
    std::uint32_t tickCount() override { return clock_.tickCount(); }
    void sleep(int milliseconds) override { clock_.sleep(milliseconds); }

    std::string unavailableReason() const override {
        return session_->lost() ? "the Wayland compositor closed the connection" : "";
    }

private:
    const Output* outputOf(const Toplevel& t) const {
        for (const auto& o : session_->outputs()) {
            if (o->proxy == t.output)
                return o.get();
        }
        return session_->outputs().empty() ? nullptr : session_->outputs().front().get();
    }

    WindowInfo describe(const Toplevel& t) const {
        WindowInfo info;
        info.id = t.id;
        info.title = t.title;
        info.windowClass = t.appId;
        info.minimised = t.minimised;
        info.visible = !t.minimised;
        const Output* output = outputOf(t);
        const auto placed = output != nullptr ? placements_.find(output) : placements_.end();
        if (placed != placements_.end() && placed->second.window == t.id)
            info.frame = FrameAroundLandmark(placed->second.centre);
        else if (output != nullptr)
            info.frame = output->box;
        info.client = info.frame;
        return info;
    }

    // Reads the part of `screenBox` that lies on both `clip` and the output; the rest of
    // `image` stays black.
    bool copyScreen(const Output& output, Box screenBox, Box clip, CxImage& image) {
        Box on = screenBox;
        on.left = std::max({on.left, clip.left, output.box.left});
        on.top = std::max({on.top, clip.top, output.box.top});
        on.right = std::min({on.right, clip.right, output.box.right});
        on.bottom = std::min({on.bottom, clip.bottom, output.box.bottom});
        if (on.width() <= 0 || on.height() <= 0)
            return true;
        const Box local = on.translated(-output.box.left, -output.box.top);
        const int x = on.left - screenBox.left, y = on.top - screenBox.top;
        return live_.copy(output, local, image, x, y) || copier_.copy(output, local, image, x, y);
    }

    // Is the landmark still where it was seen? A copy of its box alone says; only when it is
    // not is the whole output searched again.
    // The game seen on an output is given to the window whose title passed when it was
    // found, and stays that window's while it shows there and the window lives: pixels cannot
    // tell whose it is, and a later search for another title must not take it away.
    void checkPlacement(const Output* output, WindowId window) {
        if (output == nullptr || landmarks_.empty())
            return;
        const auto placed = placements_.find(output);
        if (placed != placements_.end() && stillThere(*output, placed->second)) {
            const Toplevel* holder = session_->toplevel(placed->second.window);
            if (holder == nullptr || holder->minimised)
                placed->second.window = window;
            return;
        }
        placements_.erase(output);
        live_.stop();
        if (auto found = searchOutput(*output)) {
            found->window = window;
            placements_[output] = *found;
            keepCopied(*output, found->centre);
        }
    }

    // The game's area, as far as it lies on the output, is copied as it changes from now on,
    // so that a look at it needs no wait for a frame.
    void keepCopied(const Output& output, Point centre) {
        if (!keepGameCopied_)
            return;
        Box area = GameAreaAround(centre);
        area.left = std::max(area.left, output.box.left);
        area.top = std::max(area.top, output.box.top);
        area.right = std::min(area.right, output.box.right);
        area.bottom = std::min(area.bottom, output.box.bottom);
        if (area.width() > 0 && area.height() > 0)
            live_.watch(output, area.translated(-output.box.left, -output.box.top));
    }

    bool stillThere(const Output& output, const Placement& p) {
        const CxImage& picture = landmarks_[p.landmark];
        const Box box{p.centre.x - picture.width() / 2, p.centre.y - picture.height() / 2,
                      p.centre.x - picture.width() / 2 + picture.width(),
                      p.centre.y - picture.height() / 2 + picture.height()};
        CxImage shot;
        if (!shot.create(box.width(), box.height(), 24) ||
            !copyScreen(output, box, output.box, shot)) {
            return false;
        }
        // The game swaps the active and greyed button in place: either one will do.
        return std::any_of(landmarks_.begin(), landmarks_.end(), [&](const CxImage& l) {
            return l.width() == picture.width() && l.height() == picture.height() &&
                   find_(shot, l).has_value();
        });
    }

    std::optional<Placement> searchOutput(const Output& output) {
        CxImage shot;
        if (!shot.create(output.box.width(), output.box.height(), 24) ||
            !copyScreen(output, output.box, output.box, shot)) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < landmarks_.size(); ++i) {
            if (const auto centre = find_(shot, landmarks_[i]))
                return Placement{{centre->x + output.box.left, centre->y + output.box.top}, i, 0};
        }
        return std::nullopt;
    }

    std::unique_ptr<wayland::Session> session_;
    wayland::ScreenCopier copier_;
    wayland::LiveCopy live_;
    wayland::VirtualInput input_;
    SystemClock clock_;
    std::vector<CxImage> landmarks_;
    PictureFinder find_;
    bool keepGameCopied_;
    std::map<const Output*, Placement> placements_;
};

}  // namespace

Box GameAreaAround(Point c) {
    return {c.x - 470, c.y - 20, c.x + 60, c.y + 430};
}

Box FrameAroundLandmark(Point c) {
    return {c.x - 3 * kQuarterHalf, c.y - kQuarterHalf, c.x + kQuarterHalf, c.y + 3 * kQuarterHalf};
}

std::unique_ptr<Desktop> OpenWaylandDesktop(const WaylandDesktopOptions& options,
                                            std::string* whyNot) {
    auto session = wayland::Session::Open(options.displayName, whyNot);
    if (!session)
        return nullptr;
    if (whyNot != nullptr)
        whyNot->clear();
    return std::make_unique<WaylandDesktop>(std::move(session), options);
}

}  // namespace lexoran
