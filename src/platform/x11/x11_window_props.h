#pragma once

#include <X11/Xlib.h>

#include <array>
#include <string>

#include "platform/x11/x11_connection.h"

namespace lexoran::x11 {

// What the properties of a client window say about it, as opposed to where it is and whether it
// shows, which the server knows from its geometry.
struct WindowProps {
    std::string title;        // UTF-8
    std::string windowClass;  // "Class\ninstance", empty without WM_CLASS
    bool minimised = false;
    bool hasExtents = false;
    std::array<int, 4> extents{};  // what the frame adds: left, right, top, bottom

    // The properties, one bit each, for reading only some of them again.
    enum Field : unsigned { Title = 1, Class = 2, State = 4, Extents = 8, All = 15 };
};

// Reads the fields named in `fields` of a window's properties into `props`. Call it under an
// ErrorTrap: a window that went away leaves a mix of old and empty answers.
void ReadProps(const Connection& connection, Window w, unsigned fields, WindowProps& props);

// Which of the fields a change of the property `atom` makes stale (0: none of them).
unsigned FieldsOf(const Atoms& atoms, Atom atom);

// Whether the window carries WM_STATE, the mark of a client window under a window manager.
bool HasWmState(const Connection& connection, Window w);

}  // namespace lexoran::x11
