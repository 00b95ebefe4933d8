#pragma once
// What the fuzz targets share: the bytes as Qt sees them, and a property that must hold.
#include <QByteArrayView>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

inline QByteArrayView fuzz_bytes(const uint8_t* data, size_t size) {
    return QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A broken property is a crash, so that the fuzzer keeps the input.
#define FUZZ_REQUIRE(condition)                                                                          \
    do {                                                                                                 \
        if (!(condition)) {                                                                              \
            std::fprintf(stderr, "%s:%d: %s does not hold\n", __FILE__, __LINE__, #condition);          \
            std::abort();                                                                                \
        }                                                                                                \
    } while (false)
