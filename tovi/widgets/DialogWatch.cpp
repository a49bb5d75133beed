/*
 * Turns the manager's visible children into text lines once each has stayed the same for a number
 * of updates. Every Update builds a fresh report per child and compares it with the one kept for
 * that widget, and a difference restarts the count. A widget that was reported and then drops out
 * yields its stored closing line. Kept widget pointers serve only as map keys, so a deleted widget
 * is not read.
 */
#include "tovi/widgets/DialogWatch.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "tovi/widgets/ButtonWidget.h"
#include "tovi/widgets/Checkbox.h"
#include "tovi/widgets/CheckboxListener.h"
#include "tovi/widgets/Dialog.h"
#include "tovi/widgets/DialogButton.h"

namespace Tovi {

namespace {

std::string Place(const Widget& w) {
    const Point at = w.AbsolutePosition();
    char text[64];
    // Four ints of at most 11 characters and 6 fixed ones make 50, so the text fits.
    std::snprintf(text, sizeof text, "at %d,%d %dx%d", at.mX, at.mY, w.mWidth, w.mHeight);
    return text;
}

// The shown buttons (or check boxes) of the subtree.
template <typename Control>
void CollectShown(const WidgetContainer& parent, std::vector<const Control*>& out) {
    for (const Widget* child : parent.Children()) {
        // A hidden child hides its whole subtree, and a control that is found is not searched
        // further.
        if (!child->mVisible) continue;
        if (const auto* control = dynamic_cast<const Control*>(child))
            out.push_back(control);
        else
            CollectShown(*child, out);
    }
}

// The widget's class without its namespaces ("MainMenu").
std::string ClassName(const Widget& w) {
    const char* mangled = typeid(w).name();
    int status = 0;
    // The demangled name is allocated with malloc, so it is copied into the string before being
    // freed; on failure the mangled name is used.
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    const size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace

DialogWatch::DialogWatch(int restUpdates) : mRestUpdates(restUpdates) {}

std::string DialogWatch::Report(const Widget& widget, const WidgetContainer& manager, std::string& closing) {
    std::vector<const ButtonWidget*> buttons;
    std::vector<const Checkbox*> boxes;
    std::string report, owner;
    if (const auto* dialog = dynamic_cast<const Dialog*>(&widget)) {
        owner = "dialog " + std::to_string(dialog->mId);
        const std::string name = "Dialog " + std::to_string(dialog->mId) + " \"" + dialog->mHeader + "\"";
        report = name + " at rest " + Place(widget);
        closing = name + " closed";
        // The yes and no buttons stand on the manager in front of the dialog, and so may other
        // buttons the dialog listens to.
        for (const ButtonWidget* b : {dialog->mYesButton, dialog->mNoButton})
            if (b && b->mManager && b->mVisible) buttons.push_back(b);
        for (const Widget* child : manager.Children()) {
            const auto* b = dynamic_cast<const ButtonWidget*>(child);
            if (b && b->mVisible && b->mListener == dialog && b != dialog->mYesButton && b != dialog->mNoButton)
                buttons.push_back(b);
            // So may its check boxes.
            const auto* box = dynamic_cast<const Checkbox*>(child);
            // The cast gives null for a dialog that does not listen to check boxes, so without the
            // listener test a box with no listener would match it.
            if (box && box->mVisible && box->mListener &&
                box->mListener == dynamic_cast<const CheckboxListener*>(dialog))
                boxes.push_back(box);
        }
    } else if (!dynamic_cast<const ButtonWidget*>(&widget)) {
        owner = "screen";
        report = "Screen at rest " + Place(widget) + ": " + ClassName(widget);
        closing = "Screen closed: " + ClassName(widget);
    } else {
        // A button standing directly on the manager gets no report of its own.
        return {};
    }
    CollectShown(widget, buttons);
    CollectShown(widget, boxes);
    // A screen without shown buttons is left out, even when it has check boxes.
    if (buttons.empty() && owner == "screen") return {};
    report += "\n";
    for (const ButtonWidget* b : buttons)
        report += "Button " + std::to_string(b->mId) + " \"" + b->mLabel + "\" of " + owner + " " +
                  Place(*b) + "\n";
    for (const Checkbox* box : boxes)
        report += "Checkbox " + std::to_string(box->mId) + (box->mTicked ? " ticked" : " unticked") + " of " +
                  owner + " " + Place(*box) + "\n";
    return report;
}

std::vector<std::string> DialogWatch::Update(const WidgetContainer& manager) {
    std::map<const Widget*, Watched> now;
    std::vector<std::string> lines;
    for (const Widget* child : manager.Children()) {
        if (!child->mVisible) continue;
        std::string closing;
        std::string report = Report(*child, manager, closing);
        if (report.empty()) continue;
        Watched w;
        if (auto seen = mWatched.find(child); seen != mWatched.end()) w = seen->second;
        // A new widget starts with an empty report, so it takes this branch first. With
        // mRestUpdates 3 it is seen on one update, counts 1, 2, 3 on the next three and is
        // reported on the fourth.
        if (report != w.report) {
            // Moved or changed: reported again once it rests again, and closed as it was last named.
            w = Watched{std::move(report), 0, false, std::move(w.closing)};
        } else if (!w.reported && ++w.still >= mRestUpdates) {
            w.reported = true;
            w.closing = std::move(closing);
            size_t start = 0;
            // Each report line ends in a newline, so no text is left over after the loop.
            for (size_t end; (end = w.report.find('\n', start)) != std::string::npos; start = end + 1)
                lines.push_back(w.report.substr(start, end - start));
        }
        now[child] = std::move(w);
    }
    // Hidden widgets count as gone too. The closing text is set only on reporting, so one that
    // never rested leaves silently.
    for (const auto& [widget, w] : mWatched)
        if (!w.closing.empty() && now.count(widget) == 0) lines.push_back(w.closing);
    mWatched = std::move(now);
    return lines;
}

}  // namespace Tovi
