// Stands in for libFuzzer's main in the test build: runs the harness once
// over every file named, and every file in every directory named (in name
// order), so that seeds and saved crash inputs replay as a regression.
// A missing directory is skipped; running no input at all fails.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputs_named(const std::vector<std::string>& names)
{
    std::vector<fs::path> inputs;
    for (const auto& name : names) {
        std::error_code error;
        if (fs::is_regular_file(name, error)) {
            inputs.emplace_back(name);
            continue;
        }
        if (!fs::is_directory(name, error))
            continue;
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(name, error)) {
            if (entry.is_regular_file())
                found.push_back(entry.path());
        }
        std::sort(found.begin(), found.end());
        inputs.insert(inputs.end(), found.begin(), found.end());
    }
    return inputs;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<fs::path> inputs = inputs_named(std::vector<std::string>(argv + 1, argv + argc));
    for (const auto& input : inputs) {
        std::printf("%s\n", input.c_str());
        std::fflush(stdout);
        std::ifstream in(input, std::ios::binary);
        const std::vector<uint8_t> bytes { std::istreambuf_iterator<char>(in), {} };
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return inputs.empty() ? 1 : 0;
}
