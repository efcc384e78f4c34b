// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// Arbitrary text through the conversion that reads the numbers of a block and of the settings.

#include "fuzz_check.h"
#include "platform/number_conversion.h"
#include "platform/run_time_error.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The only failures a conversion may raise: 13 for no number, 6 outside the range.
template <typename Conversion> void raisesOnlyItsErrors(Conversion conversion) {
    try {
        conversion();
    } catch (const RunTimeError& error) {
        FUZZ_CHECK(error.number() == ErrorNumber::TypeMismatch || error.number() == ErrorNumber::Overflow);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // The results server's computers write Swedish numbers: the decimal comma.
    setenv("LC_ALL", "sv_SE.UTF-8", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<double> value = textToNumber(text);
    if (value) {
        FUZZ_CHECK(std::isfinite(*value));
        // A number written in the regional form, in full and without grouping, reads back as the
        // same number.
        QLocale regional = QLocale::system();
        regional.setNumberOptions(QLocale::OmitGroupSeparator);
        const std::optional<double> again =
            textToNumber(regional.toString(*value, 'f', QLocale::FloatingPointShortest));
        FUZZ_CHECK(again.has_value() && *again == *value);
        try {
            const qint32 rounded = toInt32(*value);
            FUZZ_CHECK(std::fabs(double(rounded) - *value) <= 0.5);
        } catch (const RunTimeError& error) {
            FUZZ_CHECK(error.number() == ErrorNumber::Overflow);
            FUZZ_CHECK(std::fabs(*value) > 2147483647.0);
        }
    } else {
        try {
            (void)toDouble(text);
            FUZZ_CHECK(false); // no number, yet a value
        } catch (const RunTimeError& error) {
            FUZZ_CHECK(error.number() == ErrorNumber::TypeMismatch);
        }
    }
    raisesOnlyItsErrors([&] { (void)toInt16(text); });
    return 0;
}
