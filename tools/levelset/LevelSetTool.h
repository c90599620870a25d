#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace levelset {

// The level-set tool's commands, apart from main() so tests can run them:
//   levelset dump FILE                                        the set as JSON on `out`
//   levelset build SPEC.json -o FILE                          a set from that JSON
//   levelset generate --levels N --seed S --tag TAG -o FILE   N generated levels
// Messages go to `err`. Returns the exit status: 0 done, 1 a bad or unreadable input (anything but
// a regular file is refused unread) or an unwritable output, 2 a usage error. Any thread.
class LevelSetTool {
public:
    static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

private:
    static int dump(const std::string& file, std::ostream& out, std::ostream& err);
    static int build(const std::string& spec, const std::string& output, std::ostream& err);
    static int generate(int levels, unsigned long long seed, const std::string& tag,
                        const std::string& output, std::ostream& err);
};

}  // namespace levelset
