#pragma once

#include <string>

#include "glintmoor/screens/GlintDialog.h"
#include "tovi/widgets/EditListener.h"

namespace Tovi {

class AppDialogHost;
class EditWidget;
class GlintButton;

// Asks for a player name. Creating a profile (id 8) it looks like a certificate with today's date
// and a stamp button, and once the application has made the profile an approval stamp comes down
// onto it and the dialog closes by itself; renaming (id 17) it is a plain dialog. The name field
// takes letters, digits and spaces, at most 12 characters that fit 220 pixels of the name font.
class NewUserDialog : public GlintDialog, public EditListener {
public:
    static constexpr int kNewUserId = 8;
    static constexpr int kRenameId = 17;
    // The part of the certificate (its own coordinates) that holds the guild's signature, covered
    // with paper under a shown Cancel button.
    static Rect SignatureArea() { return Rect(307, 356, 136, 50); }

    NewUserDialog(AppDialogHost& host, bool rename, bool certificate, bool allowCancel);
    ~NewUserDialog() override;

    // The date line of the certificate: the format's first three "%d" become the month, the day
    // and the year; nothing else of it is read.
    static std::string FormatDate(const std::string& format, int month, int day, int year);
    // The stamp's scale at a count of the stamp counter: from 3 down to 1 over the first counts.
    static float StampScale(int counter);

    // The width the dialog asks for: the certificate's, or the plain dialog's.
    int PreferredWidth();
    // The text into the name field, the caret at its end and all of it selected.
    void SetInitialName(const std::string& text);
    // The name as the profile gets it (see CleanName).
    std::string GetCleanName();
    // Brings the stamp down (certificate look only); the dialog closes itself afterwards.
    void StartStamp();

    void SetBounds(int x, int y, int width, int height) override;
    int HeightForWidth(int width) override;
    void OnAttachedToManager(WidgetManager* manager) override;
    void OnDetachedFromManager(WidgetManager* manager) override;
    void OnZOrderChanged() override;
    void Paint(Graphics* g) override;
    void Tick() override;
    void OnEditEntered(int id, const std::string& text) override;
    bool AllowChar(int id, char ch) override;
    // Escape in the name field answers the dialog as Escape on the dialog does (Cancel).
    bool AllowKey(int id, int key) override;

    EditWidget* mNameField = nullptr;
    GlintButton* mStampButton = nullptr;
    bool mCertificate = false;
    std::string mDateText;
    int mStampCounter = 0;

private:
    AppDialogHost& mHost;
};

}  // namespace Tovi
