#pragma once
#include <QString>

// Stored form of user passwords: bcrypt ("$2b$", cost 10..12, 60 characters) through libxcrypt.
QString PasswordHashForm(const QString& password, int cost = 10);

// True when the stored text is a bcrypt hash rather than a legacy plain password.
bool isPasswordHashForm(const QString& stored);

// Hash check for a stored hash, text equality for a legacy plain value.
bool verifyPassword(const QString& typed, const QString& stored);
