/*
 * Turns a Qt key event into the board's EntryKey: editing keys by kind, letters upper case, digits
 * from the digit row or keypad (keypad 0 aside), digit-row symbols back into their digits, F1-F11
 * as silent, anything else as Other.
 */
#include "app/entry_keys.h"

#include <QKeyEvent>

namespace lexoran::app {
namespace {

// The digit row with Shift held, on the common layouts: the key still means its digit.
char ShiftedDigit(int key) {
    switch (key) {
        case Qt::Key_Exclam:
            return '1';
        case Qt::Key_At:
            return '2';
        case Qt::Key_NumberSign:
            return '3';
        case Qt::Key_Dollar:
            return '4';
        case Qt::Key_Percent:
            return '5';
        case Qt::Key_AsciiCircum:
            return '6';
        case Qt::Key_Ampersand:
            return '7';
        case Qt::Key_Asterisk:
            return '8';
        case Qt::Key_ParenLeft:
            return '9';
        case Qt::Key_ParenRight:
            return '0';
        default:
            return 0;
    }
}

}  // namespace

// The checks run in order, and the first one that matches gives the result.
EntryKey EntryKeyOf(const QKeyEvent& event) {
    using Kind = EntryKey::Kind;
    const int key = event.key();
    // Qt sets KeypadModifier on keys of the numeric keypad; it sets keypad 0 and keypad symbols
    // apart from the main rows.
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    switch (key) {
        case Qt::Key_Backspace:
            return {Kind::Backspace, 0};
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return {Kind::Tab, 0};
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return {Kind::Enter, 0};
        case Qt::Key_Escape:
            return {Kind::Escape, 0};
        default:
            break;
    }
    // Key_C is Key_A + 2, so it gives 'A' + 2 = 'C'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return {Kind::Character, char('A' + (key - Qt::Key_A))};
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Keypad 0 reads as no character at all; the other keypad digits type their digit.
        if (keypad && key == Qt::Key_0)
            return {Kind::Other, 0};
        return {Kind::Character, char('0' + (key - Qt::Key_0))};
    }
    // A keypad * skips the shifted-digit mapping and ends as Other, not as '8'.
    if (!keypad) {
        if (const char digit = ShiftedDigit(key))
            return {Kind::Character, digit};
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F11)
        return {Kind::Silent, 0};
    return {Kind::Other, 0};
}

}  // namespace lexoran::app
