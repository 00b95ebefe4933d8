#pragma once
// A value or the reason why there is none. The data layer hands failures back as values; only windows
// show them to the operator, once.
#include <QString>
#include <expected>

struct Failure {
    QString message; // the text the operator is shown; empty when there is nothing to tell
    QString notice = {}; // told before the message: what the link did on the way (a resend)
};

template <class T = void>
using Result = std::expected<T, Failure>;

inline std::unexpected<Failure> failure(const QString& message) { return std::unexpected(Failure{message}); }
