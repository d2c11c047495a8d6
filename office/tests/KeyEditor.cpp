// A tiny X11 program that stands in for an editor in the key tests: a window
// titled as asked that writes every key it gets to a log, one line each, as
// "window:C-key" ("C-" while Control is held). Control+F opens a window
// titled "Find" and gives it the focus, as an editor's find dialog would.
// With --steal-after N, the N-th key (modifiers not counted) makes a window
// "Other" take the focus, as a user turning to another program would.
//
//   KeyEditor --title TITLE --log FILE [--steal-after N] [FILE...]

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

Window makeWindow(Display* Connection, const std::string& Title) {
    Window window = XCreateSimpleWindow(Connection, DefaultRootWindow(Connection), 0, 0, 200, 100,
                                        0, 0, 0xFFFFFF);
    XStoreName(Connection, window, Title.c_str());
    XSelectInput(Connection, window, KeyPressMask | StructureNotifyMask);
    XMapRaised(Connection, window);
    return window;
}

bool isModifier(KeySym Symbol) {
    return Symbol == XK_Control_L || Symbol == XK_Control_R || Symbol == XK_Shift_L ||
           Symbol == XK_Shift_R;
}

} // namespace

int main(int argc, char** argv) {
    std::string title = "KeyEditor";
    std::string log;
    int stealAfter = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--title") == 0)
            title = argv[++i];
        else if (std::strcmp(argv[i], "--log") == 0)
            log = argv[++i];
        else if (std::strcmp(argv[i], "--steal-after") == 0)
            stealAfter = std::atoi(argv[++i]);
    }
    Display* connection = XOpenDisplay(nullptr);
    if (connection == nullptr || log.empty())
        return 2;
    FILE* out = std::fopen(log.c_str(), "a");
    if (out == nullptr)
        return 2;
    const Window main = makeWindow(connection, title);
    Window find = 0;
    Window other = 0;
    int keys = 0;
    for (;;) {
        XEvent event;
        XNextEvent(connection, &event);
        if (event.type == MapNotify && (event.xmap.window == find || event.xmap.window == other))
            XSetInputFocus(connection, event.xmap.window, RevertToParent, CurrentTime);
        if (event.type != KeyPress)
            continue;
        const KeySym symbol = XLookupKeysym(&event.xkey, 0);
        if (isModifier(symbol))
            continue;
        const bool control = (event.xkey.state & ControlMask) != 0;
        const char* name = XKeysymToString(symbol);
        const char* where = event.xkey.window == main ? "main" : event.xkey.window == find ? "find" : "other";
        std::fprintf(out, "%s:%s%s\n", where, control ? "C-" : "", name ? name : "?");
        std::fflush(out);
        ++keys;
        if (event.xkey.window == main && control && symbol == XK_f && find == 0)
            find = makeWindow(connection, "Find");
        if (stealAfter > 0 && keys == stealAfter && other == 0)
            other = makeWindow(connection, "Other");
    }
}
