/*
 * Gives the root class its own class information with no parent, registers TPersistent with no
 * members, and gives TPersistent::Assign a default that refuses every source.
 */
#include "toolkit/core/object.h"

#include "toolkit/core/class_builder.h"

namespace kvc {

const TClassInfo& TObject::StaticClassInfo() {
    static const TClassInfo info("TObject", nullptr, nullptr, nullptr);
    return info;
}

KVC_REGISTER_CLASS(TPersistent) {}

void TPersistent::Assign(const TPersistent& source) {
    throw EConvertError("Cannot assign a " + std::string(source.ClassName()) + " to a " +
                        std::string(ClassName()));
}

} // namespace kvc
