#pragma once
// The numbered error every fallible routine raises: 53 for a file that is not
// there, the platform's own code otherwise. Callers that build a report treat
// it as "leave this line out".
#include <cstdint>
#include <exception>
#include <string>

namespace hv {

class NumberedError final : public std::exception {
public:
    static constexpr std::int32_t FileNotFound = 53;

    explicit NumberedError(std::int32_t number, std::u16string source = {});

    std::int32_t Number() const noexcept { return number_; }
    const std::u16string& Source() const noexcept { return source_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::int32_t number_;
    std::u16string source_;
    std::string what_;
};

}  // namespace hv
