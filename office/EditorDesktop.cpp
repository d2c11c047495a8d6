/*
 * Lists, inspects and activates windows of an X11 display and feeds it synthetic keys. open is the
 * way in: it hands out an object only when the display answers and offers XTest, and the other
 * methods share that one connection. The window methods put a QuietErrors on the stack before
 * their first request, so a window that disappears midway becomes an empty answer. windows and
 * foreground both pass their candidates through clientOf, which leads from a manager's frame to
 * the titled window inside it.
 */
#include "EditorDesktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>

namespace office {

namespace {

// A window can vanish between two requests; Xlib's default answer to that is
// to end the process, so every request here runs under a handler that only
// notes the failure.
bool g_failed = false;
// Xlib ignores the returned value; the flag is what QuietErrors::failed reads.
int noteFailure(Display*, XErrorEvent*) {
    g_failed = true;
    return 0;
}

// Swaps the process-wide Xlib error handler for the length of a scope. The flag is global too and
// cleared on construction, so a second object inside the scope of the first would wipe what the
// first had noted.
class QuietErrors {
public:
    explicit QuietErrors(Display* Connection) : m_display(Connection) {
        g_failed = false;
        m_previous = XSetErrorHandler(noteFailure);
    }
    ~QuietErrors() {
        // Xlib reports errors asynchronously. Without this round trip, the error of a request
        // still under way would arrive after the old handler is back, and the default one ends the
        // process.
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    bool failed() {
        // Waits until the server has handled the requests sent so far, so that the flag covers
        // them as well.
        XSync(m_display, False);
        return g_failed;
    }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    Display* m_display;
    int (*m_previous)(Display*, XErrorEvent*) = nullptr;
};

// A unique_ptr does not call its deleter for null, so XCloseDisplay is not reached when
// XOpenDisplay failed.
struct CloseDisplay {
    void operator()(Display* Connection) const { XCloseDisplay(Connection); }
};

KeySym keySymOf(const EditorKeyStep& Step) {
    switch (Step.key) {
    case EditorKey::Control:
        return XK_Control_L;
    case EditorKey::Shift:
        return XK_Shift_L;
    case EditorKey::Home:
        return XK_Home;
    case EditorKey::Escape:
        return XK_Escape;
    case EditorKey::Enter:
        return XK_Return;
    // "A" (U+0041) gives 0x41, and the euro sign (U+20AC) gives 0x010020AC.
    case EditorKey::Character:
        // Latin-1 key symbols are their code points; the others are offset.
        return Step.character < 0x100 ? static_cast<KeySym>(Step.character)
                                      : 0x01000000 + static_cast<KeySym>(Step.character);
    case EditorKey::Pause:
        break;
    }
    return NoSymbol;
}

} // namespace

// Keeps the Xlib types out of the header, which only declares this struct.
struct EditorDesktop::Connection {
    std::unique_ptr<Display, CloseDisplay> display;
    Display* get() const { return display.get(); }
};

std::unique_ptr<EditorDesktop> EditorDesktop::open() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == 0)
        return nullptr;
    auto connection = std::make_unique<Connection>();
    connection->display.reset(XOpenDisplay(name));
    if (!connection->display)
        return nullptr;
    int event = 0, error = 0, major = 0, minor = 0;
    // On this return the local connection is destroyed, which closes the display again.
    if (!XTestQueryExtension(connection->get(), &event, &error, &major, &minor))
        return nullptr;
    // The constructor is private, so make_unique cannot call it.
    return std::unique_ptr<EditorDesktop>(new EditorDesktop(std::move(connection)));
}

EditorDesktop::EditorDesktop(std::unique_ptr<Connection> Display) : m_display(std::move(Display)) {}

// Defined here because destroying the unique_ptr needs the complete Connection type, which the
// header does not have.
EditorDesktop::~EditorDesktop() = default;

namespace {

// The window's title, _NET_WM_NAME (UTF-8) before WM_NAME; nothing when it has none.
std::optional<std::string> titleOf(Display* Connection, ::Window Id) {
    Atom utf8 = XInternAtom(Connection, "UTF8_STRING", False);
    Atom netName = XInternAtom(Connection, "_NET_WM_NAME", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so at most 4096 bytes of the title are read.
    if (XGetWindowProperty(Connection, Id, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        std::string title(reinterpret_cast<char*>(data), count);
        XFree(data);
        // A property of another type still returns Success, with its real type in type and no data
        // read, so the older WM_NAME is tried next. The buffer is freed before this test so that
        // both ways release it.
        if (type == utf8)
            return title;
    }
    char* name = nullptr;
    if (XFetchName(Connection, Id, &name) != 0 && name != nullptr) {
        std::string title(name);
        XFree(name);
        return title;
    }
    return std::nullopt;
}

// A window manager keeps the client window (the one with the title) inside a
// frame of its own: the titled window itself or its first titled child.
std::optional<::Window> clientOf(Display* Connection, ::Window Id) {
    if (titleOf(Connection, Id))
        return Id;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(Connection, Id, &root, &parent, &children, &count) == 0)
        return std::nullopt;
    std::optional<::Window> found;
    // Goes one level deep and stops at the first titled child; the child array is freed below
    // whether or not one was found.
    for (unsigned int i = 0; i < count && !found; ++i) {
        if (titleOf(Connection, children[i]))
            found = children[i];
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

// The top-level windows, lowest first. The window manager's own list is preferred; when it is
// absent or empty, the children of the root that are viewable stand in, and XQueryTree reports
// those from bottom to top as well.
std::vector<::Window> stackingList(Display* Connection) {
    const ::Window root = DefaultRootWindow(Connection);
    std::vector<::Window> list;
    // True asks for an existing atom only, so None means that no client has ever named this
    // property on the server.
    Atom stacking = XInternAtom(Connection, "_NET_CLIENT_LIST_STACKING", True);
    if (stacking != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(Connection, root, stacking, 0, 4096, False, XA_WINDOW, &type, &format,
                               &count, &after, &data) == Success &&
            data != nullptr) {
            // Xlib hands out 32-bit property items as longs, whatever the size of a long, which is
            // why the buffer can be read as an array of window IDs.
            const auto* ids = reinterpret_cast<const ::Window*>(data);
            list.assign(ids, ids + count);
            XFree(data);
            if (!list.empty())
                return list;
        }
    }
    ::Window rootBack = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(Connection, root, &rootBack, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(Connection, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable)
                list.push_back(children[i]);
        }
        if (children != nullptr)
            XFree(children);
    }
    return list;
}

} // namespace

std::vector<EditorDesktop::Window> EditorDesktop::windows() {
    Display* connection = m_display->get();
    QuietErrors quiet(connection);
    std::vector<::Window> list = stackingList(connection);
    std::vector<Window> answer;
    // The list runs from bottom to top, so walking it backwards puts the topmost window first.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        std::optional<::Window> client = clientOf(connection, *it);
        if (!client)
            continue;
        if (std::optional<std::string> title = titleOf(connection, *client))
            answer.push_back({*client, *title});
    }
    return answer;
}

EditorDesktop::WindowId EditorDesktop::foreground() {
    Display* connection = m_display->get();
    QuietErrors quiet(connection);
    const ::Window root = DefaultRootWindow(connection);
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(connection, &focus, &revert);
    // The focus can be nowhere, follow the pointer or rest on the root; none of these names a
    // top-level window.
    if (focus == None || focus == PointerRoot || focus == root)
        return 0;
    // Up to the child of the root that holds the focus window.
    for (::Window at = focus;;) {
        ::Window rootBack = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(connection, at, &rootBack, &parent, &children, &count) == 0)
            return 0;
        if (children != nullptr)
            XFree(children);
        // The focus is often on a widget deep inside a window. The climb ends below the root, at
        // the frame if there is one, and clientOf then steps back down to the titled window.
        if (parent == root || parent == 0) {
            focus = at;
            break;
        }
        at = parent;
    }
    return clientOf(connection, focus).value_or(0);
}

std::optional<std::string> EditorDesktop::title(WindowId Id) {
    Display* connection = m_display->get();
    QuietErrors quiet(connection);
    XWindowAttributes attributes;
    // Separates a window that is gone, which gives nothing, from one that exists without a title,
    // which gives an empty string.
    if (XGetWindowAttributes(connection, Id, &attributes) == 0 || quiet.failed())
        return std::nullopt;
    return titleOf(connection, Id).value_or("");
}

void EditorDesktop::activate(WindowId Id) {
    Display* connection = m_display->get();
    QuietErrors quiet(connection);
    const ::Window root = DefaultRootWindow(connection);
    // A window manager honours the request; without one the focus is set directly.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Id;
    event.xclient.message_type = XInternAtom(connection, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // a request from a pager, which managers do not refuse
    event.xclient.data.l[1] = CurrentTime;
    // The message goes to the root with the two substructure masks because that is where a window
    // manager listens for such requests.
    XSendEvent(connection, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XRaiseWindow(connection, Id);
    // The server refuses the focus for a window that is not viewable; quiet absorbs that error,
    // and its closing XSync also pushes these requests out.
    XSetInputFocus(connection, Id, RevertToParent, CurrentTime);
}

bool EditorDesktop::hasKey(const EditorKeyStep& Step) {
    const KeySym symbol = keySymOf(Step);
    // The same lookup as in send, so a true answer means send finds a key code for the step. A
    // pause has no symbol and gives false.
    return symbol != NoSymbol && XKeysymToKeycode(m_display->get(), symbol) != 0;
}

void EditorDesktop::send(const EditorKeyStep& Step) {
    // A pause returns at once; no waiting happens here.
    if (Step.action == EditorKeyStep::Action::Pause)
        return;
    const KeySym symbol = keySymOf(Step);
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(m_display->get(), symbol);
    if (code == 0)
        return;
    XTestFakeKeyEvent(m_display->get(), code, Step.action == EditorKeyStep::Action::Down ? True : False,
                      CurrentTime);
    // Xlib buffers its output, and without the flush the key could stay in the buffer until some
    // later request.
    XFlush(m_display->get());
}

} // namespace office
