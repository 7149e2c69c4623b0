/*
 * Reads what a client window's properties say into a WindowProps, one group of fields at a time,
 * so a caller can read again only the groups that a property change made stale. ReadProps does the
 * reading, FieldsOf maps a changed property's atom to the groups it affects, and HasWmState tests
 * for the mark of a managed client. Titles come out as UTF-8 whatever encoding the window used.
 */
#include "platform/x11/x11_window_props.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace lexoran::x11 {

namespace {

// Latin-1 (the encoding of STRING properties) to UTF-8.
std::string Latin1ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Each byte of 0x80 and up becomes two bytes: é (0xE9) gives 0xC0|3 = 0xC3, then
            // 0x80|0x29 = 0xA9. A Latin-1 byte shifted right by six is at most 3, so two bytes
            // always suffice.
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

std::string Title(const Connection& c, Window w) {
    Display* display = c.display();
    const Atoms& atoms = c.atoms();
    Property name;
    // _NET_WM_NAME counts only when it is typed UTF8_STRING and not empty; anything else falls
    // back to WM_NAME.
    if (ReadProperty(display, w, atoms.netWmName, name) && name.type == atoms.utf8String &&
        name.count > 0) {
        return name.text();
    }
    Property legacy;
    // Only 8-bit data is taken as text; any other format gives an empty title.
    if (!ReadProperty(display, w, XA_WM_NAME, legacy) || legacy.format != 8)
        return {};
    if (legacy.type == XA_STRING)
        return Latin1ToUtf8(legacy.text());
    if (legacy.type == atoms.utf8String)
        return legacy.text();
    if (legacy.type != atoms.compoundText)
        return {};
    XTextProperty prop{legacy.data, legacy.type, legacy.format, legacy.count};
    char** list = nullptr;
    int n = 0;
    std::string out;
    // The call returns Success or a positive count of characters it could not convert, so a partly
    // converted title is still used; only the first string of the list is kept.
    if (Xutf8TextPropertyToTextList(display, &prop, &list, &n) >= Success && n > 0)
        out = list[0];
    if (list != nullptr)
        XFreeStringList(list);
    return out;
}

std::string WindowClass(const Connection& c, Window w) {
    XClassHint hint{nullptr, nullptr};
    if (!XGetClassHint(c.display(), w, &hint))
        return {};
    // The class always comes before the newline, so a missing class leaves the string starting
    // with it and a missing instance leaves it ending with it.
    std::string out = hint.res_class != nullptr ? hint.res_class : "";
    out += '\n';
    if (hint.res_name != nullptr)
        out += hint.res_name;
    if (hint.res_name != nullptr)
        XFree(hint.res_name);
    if (hint.res_class != nullptr)
        XFree(hint.res_class);
    return out;
}

bool Minimised(const Connection& c, Window w) {
    Property state;
    if (ReadProperty(c.display(), w, c.atoms().netWmState, state)) {
        for (unsigned long atom : state.longs()) {
            if (atom == c.atoms().netWmStateHidden)
                return true;
        }
    }
    // The ICCCM state is the first word of WM_STATE; it is checked even when _NET_WM_STATE exists
    // but lacks the hidden atom.
    Property icccm;
    if (ReadProperty(c.display(), w, c.atoms().wmState, icccm)) {
        auto v = icccm.longs();
        if (!v.empty() && v[0] == IconicState)
            return true;
    }
    return false;
}

}  // namespace

void ReadProps(const Connection& connection, Window w, unsigned fields, WindowProps& props) {
    if (fields & WindowProps::Extents) {
        // What the window manager's frame adds, less the shadow a client that draws its own
        // frame paints inside its window (for a compositor to show, and to let go of clicks).
        Property extents, shadow;
        const auto e =
            ReadProperty(connection.display(), w, connection.atoms().netFrameExtents, extents)
                ? extents.longs()
                : std::vector<unsigned long>();
        const auto g =
            ReadProperty(connection.display(), w, connection.atoms().gtkFrameExtents, shadow)
                ? shadow.longs()
                : std::vector<unsigned long>();
        // Each side is the frame extent less the client's shadow, so either property alone counts:
        // left 2 with a shadow of 10 gives -8, and a shadow alone gives only negative values.
        props.hasExtents = e.size() == 4 || g.size() == 4;
        props.extents = {};
        for (int i = 0; i < 4; ++i) {
            if (e.size() == 4)
                props.extents[i] += int(e[i]);
            if (g.size() == 4)
                props.extents[i] -= int(g[i]);
        }
    }
    if (fields & WindowProps::State)
        props.minimised = Minimised(connection, w);
    if (fields & WindowProps::Title)
        props.title = Title(connection, w);
    if (fields & WindowProps::Class)
        props.windowClass = WindowClass(connection, w);
}

unsigned FieldsOf(const Atoms& atoms, Atom atom) {
    if (atom == atoms.netWmName || atom == XA_WM_NAME)
        return WindowProps::Title;
    if (atom == XA_WM_CLASS)
        return WindowProps::Class;
    if (atom == atoms.netWmState || atom == atoms.wmState)
        return WindowProps::State;
    if (atom == atoms.netFrameExtents || atom == atoms.gtkFrameExtents)
        return WindowProps::Extents;
    return 0;
}

bool HasWmState(const Connection& connection, Window w) {
    Property state;
    return ReadProperty(connection.display(), w, connection.atoms().wmState, state);
}

}  // namespace lexoran::x11
