/*
 * Builds the search bar's widgets and then, still inside the constructor, runs the whole start.
 * Packages are loaded first, then the engine is created from the class registry, told of the
 * packages and initialised, and only then asked for windows. The engine reports trouble in two
 * ways, by an exception or by a non-empty answer text, and during the start both end in failStart.
 * Ending is always deferred through release, so the constructor can finish before the form is
 * deleted. The destructor then takes things down in the opposite order, after saving the exit
 * status.
 */
#include "TQZMain.h"

#include "StartUp.h"
#include "TQZSplash.h"

#include <core/TQZBaseFunctionsInterface.h>

#include <platform/ClassRegistry.h>
#include <platform/DialogService.h>
#include <platform/Exception.h>
#include <platform/IniFile.h>
#include <platform/Process.h>
#include <platform/ProgramFolder.h>
#include <platform/QtDialogService.h>

#include <QAction>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

// The parent owns the label; the returned pointer is only for later access.
QLabel* boldLabel(const char* name, const char* text, QWidget* parent, QRect where) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setGeometry(where);
    label->setStyleSheet("color: rgb(255, 255, 143);");
    return label;
}

// As with boldLabel the parent owns the result; the hint appears as the tool tip, not inside the
// box.
QLineEdit* boldEdit(const char* name, const char* hint, QWidget* parent, QRect where) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    QFont font = edit->font();
    font.setBold(true);
    edit->setFont(font);
    edit->setGeometry(where);
    edit->setToolTip(hint);
    return edit;
}

QAction* menuItem(QMenu* menu, const char* name, const char* caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

// Failures of the start are for whoever started the program too, also when it
// runs without a display.
void tell(const std::string& message) {
    // Unattended the dialog service writes to standard error itself.
    if (!platform::runsUnattended())
        std::fprintf(stderr, "%s\n", message.c_str());
    platform::dialogs().showMessage(message, platform::DialogKind::Error);
}

} // namespace

// Everything the start touches must exist before start() is called, so that call stays last. The
// form may already be marked for deletion when the constructor returns.
TQZMain::TQZMain(const std::vector<std::string>& arguments)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("TQZMain");
    setWindowTitle("Veltrane Wizard");
    setToolTip("Veltrane Wizard");
    setFixedSize(462, 24);
    imgBack = new QLabel(this);
    imgBack->setObjectName("imgBack");
    imgBack->setGeometry(0, 0, 462, 24);
    imgBack->setStyleSheet("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                           "stop:0 #1f3b57, stop:1 #3d6b8f);");
    lblObjectName = boldLabel("lblObjectName", "Objects Name:", this, QRect(5, 5, 85, 16));
    tbObjectName = boldEdit("tbObjectName",
                            "Enter the name of a program, jcl, copy or DB table to search. If "
                            "blank all source is searched.",
                            this, QRect(92, 2, 114, 21));
    lblWord = boldLabel("lblWord", "Any Executable Word:", this, QRect(212, 5, 128, 16));
    tbWord = boldEdit("tbWord",
                      "Enter a Word to search for. If blank, information about given object "
                      "will be showed.",
                      this, QRect(342, 2, 114, 21));
    setTabOrder(tbObjectName, tbWord);
    // Enter is caught in eventFilter, which sees the keys of both boxes before they do.
    tbObjectName->installEventFilter(this);
    tbWord->installEventFilter(this);

    WizardMenu = new QMenu(this);
    WizardMenu->setObjectName("WizardMenu");
    Move1 = menuItem(WizardMenu, "Move1", "Move");
    Opaque1 = menuItem(WizardMenu, "Opaque1", "Opaque");
    NewView1 = menuItem(WizardMenu, "NewView1", "New View");
    NewView1->setShortcut(QKeySequence(Qt::Key_F1));
    NewQuery1 = menuItem(WizardMenu, "NewQuery1", "New Query");
    NewQuery1->setShortcut(QKeySequence(Qt::Key_F2));
    Exit1 = menuItem(WizardMenu, "Exit1", "Exit");
    // The menu is only a popup, so the two actions are also added to the form itself; that lets F1
    // and F2 work while the menu is closed.
    addActions({NewView1, NewQuery1});
    // The caption is the state of this entry: Move1Click and Pin1Click each set the text that
    // sends the next click to the other one. Changing a caption means changing the comparison too.
    connect(Move1, &QAction::triggered, this,
            [this] { Move1->text() == "Move" ? Move1Click() : Pin1Click(); });
    // Works like the entry above, with Opaque1Click and Transparent1Click swapping the caption. It
    // begins as "Opaque" whatever opacity the settings gave.
    connect(Opaque1, &QAction::triggered, this,
            [this] { Opaque1->text() == "Opaque" ? Opaque1Click() : Transparent1Click(); });
    connect(NewView1, &QAction::triggered, this, &TQZMain::NewView1Click);
    connect(NewQuery1, &QAction::triggered, this, &TQZMain::NewQuery1Click);
    connect(Exit1, &QAction::triggered, this, &TQZMain::Exit1Click);
    // The children cover the form, and a line edit would otherwise open its own edit menu. With
    // the custom policy each widget emits a signal instead, with a position in its own
    // coordinates, hence the mapping through that same widget.
    for (QWidget* widget : std::initializer_list<QWidget*>{this, imgBack, lblObjectName,
                                                           tbObjectName, lblWord, tbWord}) {
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(widget, &QWidget::customContextMenuRequested, this,
                [this, widget](const QPoint& at) { WizardMenu->popup(widget->mapToGlobal(at)); });
    }
    start(arguments);
}

// Runs once, from the constructor. Each failure path returns right after failStart, since that
// only schedules the deletion and the code below would otherwise run on.
void TQZMain::start(const std::vector<std::string>& arguments) {
    // Nobody waits at a batch job, display or not: no box of it may wait for a click.
    if (app::isBatchCommand(arguments))
        platform::setUnattended(true);
    // With arguments present PlaceSearchBar is not called at all, so position and opacity keep
    // their defaults.
    SearchBarShown = arguments.empty() && PlaceSearchBar();
    if (!SearchBarShown)
        setFixedSize(0, 0);
    // The splash's closing timer stays off until the start has succeeded; until then nothing here
    // limits how long the splash stays.
    if (SplashWanted()) {
        SplashForm = new TQZSplash(this);
        SplashForm->TimerClose->stop();
    }
    // Runs before CheckPackages reads VN.ini and the package folder, but after the search bar and
    // splash settings have been read.
    runStartupScript();
    std::string error;
    try {
        CheckPackages();
        // The class is looked up by name, so no link to the engine's package is needed here, but
        // the packages have to be loaded by now. The form is passed as the engine's QObject
        // argument.
        BaseFunctions =
            platform::ClassRegistry::instance().create<TQZBaseFunctionsInterface, QObject*>(
                "TQZBaseFunctions", this);
        if (!BaseFunctions)
            throw platform::Exception("Class TQZBaseFunctions not found");
        // All descriptions are registered, in load order, before InitializeFunctions is called.
        for (const platform::Package& package : PackageList)
            BaseFunctions->RegisterFunctionClass(package.description());
        BaseFunctions->InitializeFunctions();

        std::optional<app::WindowRequest> request = app::requestOfCommandLine(arguments);
        if (request) {
            // An empty answer means success; any text is kept and handled after the try block,
            // together with the answer of the View window below.
            error = BaseFunctions->NewWindow(request->kind, request->fileName,
                                             request->sourceDBName, nullptr, request->mode);
        } else if (SearchBarShown) {
            // The chosen name is kept because searchBarEnter, NewView1Click and NewQuery1Click
            // pass it on with later requests.
            SourceDBName = BaseFunctions->GetSourceDBName(false, false, true);
            BaseFunctions->ConnectDB(SourceDBName, false);
            setToolTip(QString::fromStdString("Veltrane Wizard on " + SourceDBName +
                                              "\rRight Click for Menu"));
            show();
        } else {
            // No arguments and no bar: a View window must open, or the start fails. For the Query
            // window both an answer text and an exception are ignored.
            error = BaseFunctions->NewWindow("View", "", "", nullptr, "");
            if (error.empty()) {
                try {
                    BaseFunctions->NewWindow("Query", "", "", nullptr, "");
                } catch (const std::exception&) {
                    // The View window is enough to work with.
                }
            }
        }
    } catch (const std::exception& e) {
        failStart(e.what());
        return;
    }
    if (!error.empty()) {
        failStart(error);
        return;
    }
    // Only a successful start reaches this point, so the splash goes 3000 ms from here.
    if (SplashForm != nullptr)
        SplashForm->TimerClose->start();
    // This call lies outside the first try block and needs its own handler: an exception leaving
    // the constructor would bypass failStart and its exit status.
    try {
        BaseFunctions->HandleAllWindows("FocusCurrentWindow");
    } catch (const std::exception& e) {
        failStart(e.what());
    }
}

namespace {
// Lives outside the form because the status is asked for after the form has been deleted.
int lastExitStatus = 0;
}

int TQZMain::finalExitStatus() {
    return lastExitStatus;
}

// The order matters throughout: status, splash, engine, windows, packages. The code and class data
// of a package must stay in memory until the last object made from it is gone.
TQZMain::~TQZMain() {
    // Must come before BaseFunctions.reset(), because exitStatus may read a property of the
    // engine.
    lastExitStatus = exitStatus();
    // The splash is also a child of the form; deleting it here removes it from the list of
    // children, so it is not deleted twice.
    delete SplashForm;
    SplashForm = nullptr;
    BaseFunctions.reset();
    // Every window made from a package's class goes before the package does.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Only children that are windows of their own are deleted here. The labels and boxes of
        // the bar are left to the QWidget destructor, which runs after this body, when the
        // packages are already unloaded.
        if (child->isWindow())
            delete child;
    }
    // Emptied by hand, since a vector does not promise the order in which it destroys its
    // elements.
    while (!PackageList.empty())
        PackageList.pop_back(); // the reverse of the order of loading
}

// A failure of the start wins over anything the engine reports. Otherwise the engine's
// "exitStatus" property counts if it has one; an unknown property gives an invalid QVariant, which
// leads to 0.
int TQZMain::exitStatus() const {
    if (m_exitStatus != 0)
        return m_exitStatus;
    if (BaseFunctions) {
        QVariant status = BaseFunctions->property("exitStatus");
        if (status.isValid())
            return status.toInt();
    }
    return 0;
}

void TQZMain::failStart(const std::string& message) {
    // Set before the message and the release, so the destructor finds it.
    m_exitStatus = 1;
    tell(message);
    release();
}

// deleteLater works from inside the constructor, a slot or an event handler, since the deletion
// waits for the event loop. The form's destroyed signal then makes main's loop quit.
void TQZMain::release() {
    hide();
    deleteLater();
}

bool TQZMain::SplashWanted() const {
    platform::IniFile settings(platform::programFile("VN.ini"));
    std::string value = settings.readString("APPLICATION", "SPLASH", "");
    for (char& c : value)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return value == "YES";
}

// Answers false, leaving the form as it was, when the settings do not ask for the bar. Without a
// screen the width counts as 0, which puts the default left edge at 0.
bool TQZMain::PlaceSearchBar() {
    platform::IniFile settings(platform::programFile("VN.ini"));
    QScreen* screen = QGuiApplication::primaryScreen();
    int width = screen ? screen->geometry().width() : 0;
    std::optional<app::BarPlacement> place = app::searchBarPlacement(settings, width);
    if (!place)
        return false;
    move(place->left, place->top);
    // Kept as 0..255 for Exit1Click to save, while Qt wants a fraction: 128 becomes about 0.5.
    m_opacity = place->opacity;
    setWindowOpacity(m_opacity / 255.0);
    return true;
}

// A missing script is passed over silently; one that exists but fails the check is named on
// standard error with the reason. No outcome of the script changes the exit status.
void TQZMain::runStartupScript() {
    try {
        std::string script = platform::programFile("VNOnStartup.sh");
        platform::ScriptCheck check = platform::checkScript(script);
        if (!check.runs) {
            if (!check.missing)
                std::fprintf(stderr, "The start-up script %s is not run: %s\n", script.c_str(),
                             check.reason.c_str());
            return;
        }
        std::fprintf(stderr, "Running the start-up script %s\n", script.c_str());
        platform::runAndWait(script, {});
    } catch (const std::exception&) {
        // Whether the script runs or succeeds does not stop the program.
    }
}

// When a required package fails, those already loaded stay in PackageList for the destructor to
// unload. The failure travels on with "CheckPackages" in front of its text and ends the start.
void TQZMain::CheckPackages() {
    try {
        app::PackageFiles files = app::packageFiles(
            app::packageFolder(platform::IniFile(platform::programFile("VN.ini"))));
        for (const std::string& path : files.optional) {
            // The inner try belongs to one package, so a failure skips that one and the loop goes
            // on. Only platform::Exception is forgiven.
            try {
                PackageList.push_back(platform::Package::open(path));
            } catch (const platform::Exception&) {
                // The engine reports the windows of a missing package when asked.
            }
        }
        for (const std::string& path : files.required)
            PackageList.push_back(platform::Package::open(path));
    } catch (...) {
        platform::reraise("CheckPackages");
    }
}

// Return is the main key and Enter the one on the keypad; both start the search. Every other key
// goes to the box unchanged.
bool TQZMain::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == tbObjectName || watched == tbWord) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        KeyHandled = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (KeyHandled) {
            searchBarEnter();
            return true; // the Enter character does not reach the box
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The filled boxes choose the action: a word alone searches in a new Query window, both together
// run a query from a View window, and an object alone shows its information. A macro runs only if
// its window opened, that is, if the answer was empty; the first non-empty answer is what the user
// sees.
void TQZMain::searchBarEnter() {
    std::string object = tbObjectName->text().toStdString();
    std::string word = tbWord->text().toStdString();
    if (object.empty() && word.empty()) {
        platform::dialogs().showMessage("ObjectName and/or Word must have a value");
        return;
    }
    if (!BaseFunctions)
        return;
    try {
        std::string answer;
        if (object.empty()) {
            answer = BaseFunctions->NewWindow("Query", "", SourceDBName, nullptr, "");
            if (answer.empty())
                answer = BaseFunctions->DoMakro("Wizard Search", word, "");
        } else if (!word.empty()) {
            answer =
                BaseFunctions->NewWindow("View", "", SourceDBName, nullptr, "DistributionTopDown");
            if (answer.empty())
                answer = BaseFunctions->DoMakro("Wizard ViewQuery", object, word);
        } else {
            BaseFunctions->ShowObjectInformation(SourceDBName, object, 0, 0);
        }
        if (!answer.empty())
            platform::dialogs().showMessage(answer);
    } catch (const std::exception& e) {
        platform::dialogs().showMessage(std::string("VN Wizard: ") + e.what(),
                                        platform::DialogKind::Error);
    }
}

// Changing window flags hides a visible widget in Qt, so show() is needed here and in Pin1Click.
// The tool window has a frame to drag the bar by.
void TQZMain::Move1Click() {
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setFixedSize(468, 48);
    Move1->setText("Pin");
    show();
    update();
}

// Restores the flags and the 462 x 24 size set by the constructor; the position is not reset.
void TQZMain::Pin1Click() {
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(462, 24);
    Move1->setText("Move");
    show();
    update();
}

// 250 of 255 is about 98 percent, so the bar is still very slightly see-through.
void TQZMain::Opaque1Click() {
    m_opacity = 250;
    setWindowOpacity(m_opacity / 255.0);
    Opaque1->setText("Transparent");
    update();
}

// 152 of 255 is about 60 percent, the same value searchBarPlacement uses for an unreadable
// setting.
void TQZMain::Transparent1Click() {
    m_opacity = 152;
    setWindowOpacity(m_opacity / 255.0);
    Opaque1->setText("Opaque");
    update();
}

void TQZMain::NewView1Click() {
    if (!BaseFunctions)
        return;
    std::string answer = BaseFunctions->NewWindow("View", "", SourceDBName, nullptr, "");
    if (!answer.empty())
        platform::dialogs().showMessage(answer);
}

void TQZMain::NewQuery1Click() {
    if (!BaseFunctions)
        return;
    std::string answer = BaseFunctions->NewWindow("Query", "", SourceDBName, nullptr, "");
    if (!answer.empty())
        platform::dialogs().showMessage(answer);
}

// Saves place and opacity under the names searchBarPlacement looks up, apart from letter case. A
// failure to save is shown, but the program ends all the same.
void TQZMain::Exit1Click() {
    try {
        platform::IniFile settings(platform::programFile("VN.ini"));
        settings.writeString("APPLICATION", "WizardTop", std::to_string(y()));
        settings.writeString("APPLICATION", "WizardLeft", std::to_string(x()));
        settings.writeString("APPLICATION", "WizardTransparent", std::to_string(m_opacity));
        settings.save();
    } catch (const std::exception& e) {
        platform::dialogs().showMessage(e.what(), platform::DialogKind::Error);
    }
    release();
}
