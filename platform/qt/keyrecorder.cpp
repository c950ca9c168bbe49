#include "keyrecorder.h"

#include "platform/core/keystate.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace platform {

namespace {

struct KeyCode {
    int qtKey;
    std::uint8_t vk;
};

// Keys of the keyboard's own codes; letters, digits and F keys go by range.
constexpr KeyCode kKeys[] = {
    {Qt::Key_Backspace, 8},   {Qt::Key_Tab, 9},         {Qt::Key_Backtab, 9},    {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},     {Qt::Key_Enter, 13},      {Qt::Key_Shift, 16},     {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},        {Qt::Key_AltGr, 18},      {Qt::Key_Pause, 19},     {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},     {Qt::Key_Space, 32},      {Qt::Key_PageUp, 33},    {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},        {Qt::Key_Home, 36},       {Qt::Key_Left, 37},      {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},      {Qt::Key_Down, 40},       {Qt::Key_Print, 44},     {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},     {Qt::Key_Meta, 91},       {Qt::Key_Menu, 93},      {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
    // The punctuation keys by the character they give on a German keyboard
    // (and on a US one where it differs).
    {Qt::Key_Udiaeresis, 186}, {Qt::Key_Semicolon, 186}, {Qt::Key_Plus, 187},     {Qt::Key_Equal, 187},
    {Qt::Key_Asterisk, 187},   {Qt::Key_Comma, 188},     {Qt::Key_Minus, 189},    {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},     {Qt::Key_NumberSign, 191}, {Qt::Key_Slash, 191},   {Qt::Key_Apostrophe, 191},
    {Qt::Key_Odiaeresis, 192}, {Qt::Key_QuoteLeft, 192}, {Qt::Key_ssharp, 219},   {Qt::Key_BracketLeft, 219},
    {Qt::Key_Question, 219},   {Qt::Key_AsciiCircum, 220}, {Qt::Key_Backslash, 220}, {Qt::Key_BracketRight, 221},
    {Qt::Key_Adiaeresis, 222}, {Qt::Key_Less, 226},      {Qt::Key_Greater, 226},  {Qt::Key_Bar, 226},
};

// Keypad keys whose code differs from that of the same character on the main keys: plus is 107
// here and 187 in kKeys. Comma and period share 110.
constexpr KeyCode kKeypad[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107}, {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},   {Qt::Key_Comma, 110}, {Qt::Key_Slash, 111},
};

// The X keysyms of the right-hand modifier keys.
constexpr quint32 kShiftR = 0xffe2, kControlR = 0xffe4, kAltR = 0xffea, kAltGr = 0xfe03;

}  // namespace

std::uint8_t WindowsKeyCode(const QKeyEvent& e)
{
    const int key = e.key();
    // The keypad is tried first, since Qt gives its digits the same key values as the main row: 5
    // is 96 + 5 = 101 here and 53 below. Keypad keys not found here, such as Enter, fall through
    // to the general tables.
    if (e.modifiers() & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return std::uint8_t(96 + key - Qt::Key_0);
        for (const KeyCode& k : kKeypad)
            if (k.qtKey == key) return k.vk;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return std::uint8_t('A' + key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return std::uint8_t('0' + key - Qt::Key_0);
    // The F keys are consecutive in both numberings, so F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return std::uint8_t(112 + key - Qt::Key_F1);
    for (const KeyCode& k : kKeys)
        if (k.qtKey == key) return k.vk;
    return 0;
}

// Qt reports one key value for both sides, so the native keysym decides. Any keysym other than the
// right-hand one counts as left: Shift gives 161 for kShiftR and 160 otherwise. Keys that are no
// such modifier give 0.
std::uint8_t KeySideCode(const QKeyEvent& e)
{
    const quint32 sym = e.nativeVirtualKey();
    switch (e.key()) {
    case Qt::Key_Shift: return sym == kShiftR ? 161 : 160;
    case Qt::Key_Control: return sym == kControlR ? 163 : 162;
    case Qt::Key_Alt: return sym == kAltR ? 165 : 164;
    case Qt::Key_AltGr: return 165;
    default: return sym == kAltGr ? 165 : 0;
    }
}

// The application object must exist before a recorder is made, as the filter is installed on it.
KeyRecorder::KeyRecorder(QObject* parent) : QObject(parent) { QCoreApplication::instance()->installEventFilter(this); }

KeyRecorder::~KeyRecorder()
{
    // The application may already be gone when the recorder is destroyed, hence the test.
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool KeyRecorder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const std::uint8_t vk = WindowsKeyCode(key);
        ProcessKeys().KeyDown(vk ? vk : kUnlistedKeyCode);
        if (const std::uint8_t side = KeySideCode(key)) ProcessKeys().KeyDown(side);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace platform
