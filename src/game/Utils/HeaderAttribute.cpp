/*
 * Takes the heading by value and moves it into the attribute.
 */
#include "game/Utils/HeaderAttribute.h"

#include <utility>

namespace Utils {

HeaderAttribute::HeaderAttribute(std::string header) : header_(std::move(header)) {}

} // namespace Utils
