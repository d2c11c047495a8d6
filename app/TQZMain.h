#pragma once
// The main form and the whole start and end of the program. Its constructor
// runs the site's start-up script, loads the packages, creates the engine by
// class name, hands it the packages' descriptions, lets it read its settings
// and opens the first windows, runs a batch job or becomes the floating
// search bar; its destructor frees the engine before it unloads the packages,
// in the reverse order of loading. Invisible (0 x 0) unless it is the search
// bar. The program ends when the form is released.

#include <platform/Package.h>

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class TQZBaseFunctionsInterface;
class TQZSplash;

class TQZMain : public QWidget {
    Q_OBJECT
public:
    QLabel* imgBack;
    QLabel* lblObjectName;
    QLineEdit* tbObjectName;
    QLabel* lblWord;
    QLineEdit* tbWord;
    QMenu* WizardMenu;
    QAction* Move1;
    QAction* Opaque1;
    QAction* NewView1;
    QAction* NewQuery1;
    QAction* Exit1;

    bool SearchBarShown = false;
    std::string SourceDBName;        // the search bar's source database
    TQZSplash* SplashForm = nullptr; // owned through Qt
    // The packages loaded, in load order.
    std::vector<platform::Package> PackageList;
    // The engine, created by class name; freed before any package is unloaded.
    std::unique_ptr<TQZBaseFunctionsInterface> BaseFunctions;
    bool KeyHandled = false;

    // arguments: the command line without the program name.
    explicit TQZMain(const std::vector<std::string>& arguments);
    ~TQZMain() override;

    // The status the program ends with: 0, or 1 after a failed start or batch job.
    int exitStatus() const;
    // exitStatus() of the last main form destroyed: the form is gone by the time
    // the program returns its status.
    static int finalExitStatus();

public slots:
    void Move1Click();
    void Pin1Click();
    void Opaque1Click();
    void Transparent1Click();
    void NewView1Click();
    void NewQuery1Click();
    void Exit1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start(const std::vector<std::string>& arguments);
    void CheckPackages();
    bool SplashWanted() const;
    bool PlaceSearchBar();
    void runStartupScript();
    void searchBarEnter();
    void layOutSearchBar();
    // Shows the failure and ends the program.
    void failStart(const std::string& message);
    void release();

    int m_exitStatus = 0;
    int m_opacity = 128;
};
