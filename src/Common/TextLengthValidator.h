#pragma once
// A line-edit validator that limits the length of a text in UTF-8 bytes, as
// a service that stores bytes counts it: a Chinese character counts three.

#include <QValidator>

class TextLengthValidator : public QValidator {
    Q_OBJECT
public:
    TextLengthValidator(int iMaxBytes, QObject* parent);

    // Empty: Intermediate; within the limit: Acceptable; else Invalid.
    State validate(QString& input, int& pos) const override;

private:
    int m_iMaxBytes;
};
