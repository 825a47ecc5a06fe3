#pragma once
// The problem text box of the feedback page and the post-meeting form:
// placeholder, 200 characters at most, grey while empty, thin scroll bar.

class QTextEdit;

namespace FeedbackTextBox {
constexpr int kMaxChars = 200;
// Placeholder and scroll bar; connect textChanged to restyle().
void setUp(QTextEdit* edit);
// Cuts the text to kMaxChars and colours it by whether it holds text.
void restyle(QTextEdit* edit);
} // namespace FeedbackTextBox
