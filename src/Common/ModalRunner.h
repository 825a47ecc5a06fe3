#pragma once
// Runs modal dialogs. Tests install an answerer that inspects the dialog and
// returns the result instead of entering its event loop.

#include <functional>

class QDialog;

class ModalRunner {
public:
    using Answerer = std::function<int(QDialog* dialog)>;

    // dialog->exec(), or the answerer's result when one is installed.
    static int exec(QDialog* dialog);
    static void setAnswerer(Answerer answerer);
    static void clearAnswerer();
    static bool hasAnswerer();
};
