/*
 * Formats the what() text once, so its pointer lives with the error.
 */
#include "runtime/NumberedError.hpp"

namespace hv {

NumberedError::NumberedError(std::int32_t number, std::u16string source)
    : number_(number), source_(std::move(source)), what_("error " + std::to_string(number)) {}

}  // namespace hv
