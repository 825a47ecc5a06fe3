/*
 * Keeps one answerer for the whole process; exec() asks it when one is set and otherwise enters
 * the dialog's own event loop.
 */
#include "ModalRunner.h"

#include <QDialog>
#include <QPointer>

namespace {
ModalRunner::Answerer& answerer()
{
    static ModalRunner::Answerer a;
    return a;
}
} // namespace

int ModalRunner::exec(QDialog* dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    if (answerer()) {
        // The answerer may delete the dialog; the guard is then null and setResult is skipped.
        QPointer<QDialog> guard(dialog);
        const int result = answerer()(dialog);
        if (guard)
            guard->setResult(result);
        return result;
    }
    return dialog->exec();
}

void ModalRunner::setAnswerer(Answerer a) { answerer() = std::move(a); }

void ModalRunner::clearAnswerer() { answerer() = nullptr; }

bool ModalRunner::hasAnswerer() { return bool(answerer()); }
