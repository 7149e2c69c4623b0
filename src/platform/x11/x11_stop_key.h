#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace lexoran::x11 {

// The Pause key, taken from the whole desktop while auto-play runs, so that the user can stop
// it whichever window has the focus (the game's, most likely). A passive grab on the root
// window delivers every press of the key to us and to nobody else, which is why it is held
// only while playing.
//
// The grab is made on a connection of its own: its key events never mix with the events or
// replies of the desktop's connection, and asking whether the key was pressed is a look at
// that connection's queue, with no round trip to the server.
class StopKey {
public:
    explicit StopKey(std::string displayName);
    ~StopKey();
    StopKey(const StopKey&) = delete;
    StopKey& operator=(const StopKey&) = delete;

    // Takes (true) or gives back (false) the key. Taking answers whether the key is ours now:
    // false when the display cannot be opened, has no Pause key, or another program holds it.
    // Giving it back forgets a press.
    bool arm(bool on);
    // Whether the key was pressed since it was taken.
    bool pressed();

private:
    std::string displayName_;
    Display* display_ = nullptr;
    KeyCode code_ = 0;
    std::vector<unsigned> grabbed_;  // the modifier states grabbed
    bool armed_ = false;
    bool pressed_ = false;
    bool lost_ = false;  // the server went away: the connection is left be

    void release();
    void drain();
    static void connectionLost(Display*, void* self);
};

}  // namespace lexoran::x11
