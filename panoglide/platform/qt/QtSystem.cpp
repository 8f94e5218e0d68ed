// Start-up, the system's question box, text-entry dialog, file dialogs and help viewer (for
// platform/layer), cursors, the option forms' edit box and clocks, on Qt Widgets.
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "CrossPlatformResources.h"
#include "QtLayer.h"
#include "Settings.h"
#include "SystemSteps.h"
#include "UserFeedback.h"

namespace {

// Connects the editor's shared platform code to Qt: start-up and shutdown, modal dialogs, cursors,
// the edit box, clocks and the help viewer. StartPlatform comes first, since it makes sure a
// QApplication exists, which the widgets and cursors need, and installs the message box and wait
// cursor functions that StopPlatform removes. Text crosses the border as local 8-bit strings,
// converted to QString on the way in and cut to the caller's buffer on the way out. The edit box
// joins the editor's window list, and its keys go through the editor's message queue instead of
// straight into the field.
int gResourceNumber = 0;

void QtMessageBox(const std::string& text) {
    QMessageBox box(QMessageBox::Information, "", QString::fromLocal8Bit(text.c_str()), QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Blocks in its own event loop until the user closes the box.
    box.exec();
}

void QtWaitCursor(bool wait) {
    if (wait)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

}  // namespace

// Any type other than kQuestionYesNoCancel offers just Yes and No. Null text or title is shown as
// empty.
int SystemQuestion(const char* text, const char* title, unsigned type) {
    QMessageBox box(QMessageBox::Question, QString::fromLocal8Bit(title ? title : ""),
                    QString::fromLocal8Bit(text ? text : ""),
                    type == kQuestionYesNoCancel ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                                 : QMessageBox::Yes | QMessageBox::No);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    switch (box.exec()) {
        case QMessageBox::Yes: return kAnswerYes;
        case QMessageBox::No: return kAnswerNo;
        // Every result other than Yes or No counts as cancel.
        default: return kAnswerCancel;
    }
}

namespace {

// The text-entry dialog: two centred lines, a centred field and OK; Escape keeps the field.
class AskTextDialog : public QDialog {
public:
    AskTextDialog(QWidget* owner, const char* title, const char* line1, const char* line2, const char* text)
        : QDialog(owner) {
        setWindowTitle(QString::fromLocal8Bit(title ? title : ""));
        auto* layout = new QVBoxLayout(this);
        for (const char* line : {line1, line2}) {
            auto* label = new QLabel(QString::fromLocal8Bit(line ? line : ""), this);
            label->setAlignment(Qt::AlignCenter);
            layout->addWidget(label);
        }
        field = new QLineEdit(QString::fromLocal8Bit(text), this);
        field->setAlignment(Qt::AlignCenter);
        // This limit counts characters, not bytes, so SystemAskText still bounds the bytes when it
        // copies the text back.
        field->setMaxLength(kAskTextSize - 1);
        layout->addWidget(field);
        auto* ok = new QPushButton("OK", this);
        ok->setDefault(true);
        layout->addWidget(ok, 0, Qt::AlignRight);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        resize(280, 140);
    }
    // Qt calls reject() for Escape and for the window's close button; both now end the dialog just
    // as OK does.
    void reject() override { accept(); }
    QLineEdit* field;
};

}  // namespace

void SystemAskText(char* text, const char* title, const char* line1, const char* line2) {
    // Without a dialog owner, or with one that is not a listed LayerWidget, the dialog has no
    // parent.
    QWidget* owner = DialogOwner() ? LayerWindowOf(DialogOwner()->Handle()) : nullptr;
    AskTextDialog dialog(owner, title, line1, line2, text);
    dialog.exec();
    // The result of exec() is not needed, since each way out accepts the field. Longer text is cut
    // to kAskTextSize - 1 bytes and a terminator.
    std::snprintf(text, kAskTextSize, "%s", dialog.field->text().toLocal8Bit().constData());
}

namespace {

// "Pictures|*.bmp;*.tga|" (NUL-separated by now) as Qt's "Pictures (*.bmp *.tga)".
QString QtFilter(const char* filter) {
    QStringList parts;
    if (!filter) return {};
    // Walks pairs of name and patterns until an empty string, so the list must end with an extra
    // NUL. A last name without patterns is dropped.
    for (const char* p = filter; *p;) {
        const char* name = p;
        p += std::strlen(p) + 1;
        if (!*p) break;
        const QString patterns = QString::fromLocal8Bit(p).replace(';', ' ');
        p += std::strlen(p) + 1;
        parts << QString::fromLocal8Bit(name) + " (" + patterns + ")";
    }
    return parts.join(";;");
}

}  // namespace

bool SystemFileDialog(bool save, WindowHandle owner, FileRef* result, const char* filter, const char* defaultExtension,
                      const FileRef* initial) {
    QString start = initial && initial->path[0] ? QString::fromLocal8Bit(initial->path) : QString();
    // The two paths are joined as they are: "/pics/" and "a.tga" start the dialog at
    // "/pics/a.tga". The initial path must therefore bring its own final separator.
    if (result->path[0]) start = (start.isEmpty() ? QString() : start) + QString::fromLocal8Bit(result->path);
    QWidget* parent = LayerWindowOf(owner);
    QString chosen;
    if (save) {
        QFileDialog dialog(parent, "", start, QtFilter(filter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        // Accepts the extension with or without its dot, ".tga" or "tga".
        if (defaultExtension && *defaultExtension == '.') ++defaultExtension;
        if (defaultExtension) dialog.setDefaultSuffix(defaultExtension);
        // Cancelling returns before anything is written, so result->path keeps what the caller put
        // there.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
        chosen = dialog.selectedFiles().first();
    } else {
        chosen = QFileDialog::getOpenFileName(parent, "", start, QtFilter(filter));
        if (chosen.isEmpty()) return false;
    }
    std::snprintf(result->path, sizeof result->path, "%s", chosen.toLocal8Bit().constData());
    return true;
}

namespace {

// The option forms' edit box: its keys wait in the editor's queue like the other windows'.
class FormEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // A key passes here twice. The first time it is queued and the text stays unchanged; when
        // it comes back with the layerDispatching property set, QLineEdit handles it. Without that
        // test it would be queued again and never reach the field.
        if (property("layerDispatching").toBool()) {
            QLineEdit::keyPressEvent(e);
            return;
        }
        EnqueueEditKey(this, *e);
    }
};

QCursor OwnCursor(int resource) {
    static const char* const kFiles[] = {":/panoglide/Hand.cur", ":/panoglide/Rotate.cur", ":/panoglide/Tilt.cur"};
    // Resource 106 picks the hand and 135 the rotate cursor; any other number picks tilt.
    const int index = resource == 106 ? 0 : resource == 135 ? 1 : 2;
    QFile file(kFiles[index]);
    // A missing file gives the arrow, while one that opens but cannot be decoded gives Qt's open
    // hand below.
    if (!file.open(QIODevice::ReadOnly)) return QCursor(Qt::ArrowCursor);
    const QByteArray bytes = file.readAll();
    // The first image's hot spot sits in the directory entry (bytes 10 to 13 of the file).
    int hotX = 0, hotY = 0;
    if (bytes.size() > 14) {
        // Each coordinate is 16 bits, low byte first: bytes 15 and 0 give 15. They are read before
        // the icon attempt, which overwrites these places in its copy.
        hotX = static_cast<uint8_t>(bytes[10]) | static_cast<uint8_t>(bytes[11]) << 8;
        hotY = static_cast<uint8_t>(bytes[12]) | static_cast<uint8_t>(bytes[13]) << 8;
    }
    QPixmap pixmap;
    if (!pixmap.loadFromData(bytes, "ICO")) {
        // Qt reads icons, not cursors: the same file with the icon type.
        QByteArray icon = bytes;
        // Byte 2 holds the file's type, 1 for an icon and 2 for a cursor.
        if (icon.size() > 4) icon[2] = 1;
        if (icon.size() > 14) {
            // An icon keeps its colour planes and bits per pixel where a cursor keeps the hot
            // spot, so the copy gets 1 plane and 32 bits there.
            icon[10] = 1;
            icon[11] = 0;
            icon[12] = 32;
            icon[13] = 0;
        }
        pixmap.loadFromData(icon, "ICO");
    }
    if (pixmap.isNull()) return QCursor(Qt::OpenHandCursor);
    return QCursor(pixmap, hotX, hotY);
}

}  // namespace

// ---- Start-up ----------------------------------------------------------------------------------

// The cursors and icon compiled in; a static library's resources are registered by hand.
static void RegisterResources() { Q_INIT_RESOURCE(Resources); }

void EnsureApplication() {
    static bool registered = false;
    if (!registered) {
        // Done before the check for an existing application, because the cursor files are needed
        // under a host's application too.
        RegisterResources();
        registered = true;
    }
    // An application made by the host is left alone, with its own name and icon.
    if (QCoreApplication::instance()) return;
    // QApplication keeps referring to argc and argv for as long as it lives, so they must be
    // static and not locals of this call.
    static int argc = 1;
    static char name[] = "panoglide-editor";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    QApplication::setWindowIcon(QIcon(":/panoglide/Editor.ico"));
    QApplication::setApplicationName("panoglide-editor");
    QApplication::setDesktopFileName("panoglide-editor");
    WatchApplicationState();
}

void StartPlatform(ModuleHandle module, const char* applicationName, int resourceNumber) {
    EnsureApplication();
    SetResourceModule(module);
    gResourceNumber = resourceNumber;
    SetApplicationName(applicationName);
    ClearWindowList();
    SetMessageBoxFunction(QtMessageBox);
    SetCursorFunction(QtWaitCursor);
    // Read last, so the message box and cursor functions are already installed while the file is
    // read.
    ReadSettingsFile();
}

void StopPlatform() {
    // Both functions are removed first, so the settings are written with neither installed.
    SetMessageBoxFunction(nullptr);
    SetCursorFunction(nullptr);
    WriteSettingsFile();
}

ModuleHandle ResourceInstance() { return ResourceModule(); }
int PlatformResourceNumber() { return gResourceNumber; }

// ---- Cursors -------------------------------------------------------------------------------

void SetCursorShape(int number) {
    static const Qt::CursorShape kSystem[] = {Qt::ArrowCursor,     Qt::CrossCursor,     Qt::IBeamCursor,
                                              Qt::ForbiddenCursor, Qt::SizeAllCursor,   Qt::SizeBDiagCursor,
                                              Qt::SizeVerCursor,   Qt::SizeFDiagCursor, Qt::SizeHorCursor,
                                              Qt::UpArrowCursor,   Qt::WaitCursor};
    QCursor cursor(Qt::BlankCursor);  // no cursor: the pointer is hidden
    // Numbers 1 to 11 index the table from 0: 1 is the arrow, 3 the I-beam, 11 the wait cursor.
    // Numbers outside 1 to 14 keep the blank cursor.
    if (number >= 1 && number <= 11) cursor = QCursor(kSystem[number - 1]);
    if (number >= 12 && number <= 14) {
        // All three are loaded on the first request for any of them and then kept; 13 takes
        // kOwn[1], the rotate cursor.
        static const QCursor kOwn[] = {OwnCursor(106), OwnCursor(135), OwnCursor(136)};
        cursor = kOwn[number - 12];
    }
    // The pointer is the one over the editor's windows, whichever it is over.
    for (int i = 0; i < WindowListCount(); ++i)
        if (LayerWidget* w = LayerWindowOf(WindowListEntry(i))) w->client->setCursor(cursor);
}

// ---- Edit box ----------------------------------------------------------------------------------

EditBox::~EditBox() { DestroyEditBox(); }

bool EditBox::CreateEditBox(WindowHandle parentWindow, int x, int y, int width, int height, int, EditorFont font) {
    // One EditBox holds at most one field. The old one goes first, even if the parent then proves
    // unusable and the call returns false.
    DestroyEditBox();
    LayerWidget* parent = LayerWindowOf(parentWindow);
    if (!parent) return false;
    auto* edit = new FormEdit(parent->client);
    edit->setGeometry(x, y, width, height);
    if (font != kNoFont) edit->setFont(EditorQFont(font));
    edit_ = reinterpret_cast<WindowHandle>(edit);
    AddToWindowList(edit_);
    // A child added to a window that is already visible stays hidden until it is shown.
    edit->show();
    edit->setFocus();
    return true;
}

void EditBox::SetText(const char* text, bool selectAll) {
    if (!edit_) return;
    auto* edit = reinterpret_cast<QLineEdit*>(edit_);
    edit->setText(QString::fromLocal8Bit(text ? text : ""));
    if (selectAll) edit->selectAll();
}

void EditBox::Select(int from, int to) {
    if (!edit_) return;
    auto* edit = reinterpret_cast<QLineEdit*>(edit_);
    if (to < 0) to = edit->text().size();
    // Qt takes a start and a length: Select(2, 5) marks the three characters at 2, 3 and 4, and
    // Select(0, -1) marks the whole text.
    edit->setSelection(from, to - from);
    edit->setFocus();
}

void EditBox::GetText(char* buffer, int size) const {
    if (!buffer || size <= 0) return;
    // Emptied first, so the caller gets an empty string when there is no field. Longer text is cut
    // to size - 1 bytes.
    buffer[0] = '\0';
    if (edit_)
        std::snprintf(buffer, static_cast<size_t>(size), "%s",
                      reinterpret_cast<QLineEdit*>(edit_)->text().toLocal8Bit().constData());
}

void EditBox::Focus() {
    if (edit_) reinterpret_cast<QLineEdit*>(edit_)->setFocus();
}

void EditBox::Show() {
    if (edit_) reinterpret_cast<QLineEdit*>(edit_)->show();
}

void EditBox::DestroyEditBox() {
    if (!edit_) return;
    RemoveFromWindowList(edit_);
    auto* edit = reinterpret_cast<QLineEdit*>(edit_);
    // Cleared at once, so a second call, such as the destructor's, does nothing.
    edit_ = nullptr;
    edit->hide();
    // The field may be in the middle of handling an event that led here, so it is hidden now and
    // deleted when control returns to the event loop.
    edit->deleteLater();
}

// ---- Clocks and the help viewer ----------------------------------------------------------------

uint32_t Milliseconds() {
    using namespace std::chrono;
    // Counts from an arbitrary start and wraps after about 49.7 days, so only differences mean
    // anything; unsigned subtraction gives the right one across a single wrap.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Ticks per second of Counter(), which counts nanoseconds, so the two must change together. A
// difference of 5000000 is 0.005 seconds.
int64_t CounterFrequency() { return 1000000000; }

int64_t Counter() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemHelp(WindowHandle, const char* helpFile) {
    // The user guide is a web page beside the help file's name, opened in the user's browser.
    QString path = QString::fromLocal8Bit(helpFile ? helpFile : "");
    // "/opt/ed/Editor.hlp" becomes "/opt/ed/Guide.html". With no slash, lastIndexOf gives -1 and
    // the result is just "Guide.html"; a name with another ending is opened as it is.
    if (path.endsWith(".hlp", Qt::CaseInsensitive)) path = path.left(path.lastIndexOf('/') + 1) + "Guide.html";
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
