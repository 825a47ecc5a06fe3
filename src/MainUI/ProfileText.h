#pragma once
// What the profile cards and account editors make of the account's data for
// display, and the rule of a new password. Pure functions, no widgets.

#include <QString>

namespace ProfileText {

// The phone number as the cards show it: the 4 characters from position 3
// become "****" once the number is longer than iShownWhole characters.
QString maskPhone(const QString& qstrPhone, int iShownWhole);
// Where a number is shown on the cards and the deregistration dialog: up to
// 7 characters whole. The password dialog shows up to 6 whole.
constexpr int kCardPhoneWhole = 7;
constexpr int kPasswordPhoneWhole = 6;

// The mail address with its local part hidden: with the first "@" at a
// position above 2, everything between the first character and the last one
// before the "@" becomes "******". Shorter local parts and texts without "@"
// stay as they are.
QString maskMail(const QString& qstrMail);

// The company cut for a label iLabelWidth wide: when the text's width
// reaches the label's, its first (label width / character width - 2)
// characters and "..." (never half of a surrogate pair).
QString cutCompany(const QString& qstrCompany, int iCompanyWidth, int iLabelWidth, int iCharWidth);

// Kinds of characters in a password.
enum PasswordClass { Digit = 1, Letter = 2, Other = 4 };
// The kinds that occur: a decimal digit (any script), else a letter (any
// script), else another character.
int passwordClasses(const QString& qstrPassword);
// Names of the kinds in the mask, for the log ("digit letter").
QString classNames(int iClasses);
// A new password mixes at least two of the three kinds.
bool isPasswordMixed(const QString& qstrPassword);

} // namespace ProfileText
