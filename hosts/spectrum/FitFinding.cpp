#include "hosts/spectrum/FitFinding.h"

namespace spectrum {

FitFinding naming(FitSetting setting, const std::string& before, const std::string& name,
                  const std::string& after)
{
    return FitFinding{false, before + name + ' ' + after, setting, before.size(),
                      before.size() + name.size()};
}

}  // namespace spectrum
