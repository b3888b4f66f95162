// Code-page conversion of the short interface texts a report window converts
// when it is first shown: the target is well under 20 us for the whole set
// in both directions. Reading a profile file grows linearly with its sections.
#include "platform/codepage.h"
#include "platform/ini_file.h"
#include "runtime/string_list.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr std::array<const char*, 34> kTexts{
    "工单欠料表", "后台处理",   "直接查询", "设计报表", "网页报表", "工单单号", "客户订单",
    "来源工单",   "厂别",       "截止日期", "入库仓库", "领料仓库", "库存量",   "可用量",
    "短缺公式",   "仅打印短缺", "替代料",   "审核码",   "品号类别", "打印日期", "日期格式",
    "页脚",       "签核",       "输出类型", "执行选项", "确定",     "取消",     "说明",
    "条件方案",   "通知对象",   "周期执行", "每天",     "每周",     "每月",
};

void BM_ConvertTextsBothWays(benchmark::State& state) {
    kvc::CodePageConverter converter(static_cast<int>(state.range(0)));
    std::string encoded;
    std::string decoded;
    for (auto _ : state) {
        for (const char* text : kTexts) {
            converter.Encode(text, encoded);
            converter.Decode(encoded, decoded);
            benchmark::DoNotOptimize(decoded.data());
        }
    }
}
BENCHMARK(BM_ConvertTextsBothWays)->Arg(936)->Arg(950)->Unit(benchmark::kMicrosecond);

void BM_OneOffConversion(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(kvc::Utf8ToCodePage("工单欠料表", 936));
    }
}
BENCHMARK(BM_OneOffConversion)->Unit(benchmark::kMicrosecond);

// A profile file of n sections with a few keys each, read whole: every
// section listed and read as a whole, and every key looked up on its own.
void BM_ReadProfileFile(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    std::string text;
    for (int i = 0; i < sections; ++i) {
        const std::string n = std::to_string(i);
        text += "[Section " + n + "]\r\nComputerName=srv" + n + "\r\nServerPort=" + n +
                "\r\nPath=C:\\ERP\\" + n + "\r\n\r\n";
    }
    for (auto _ : state) {
        const kvc::TIniFile ini = kvc::TIniFile::FromText(text);
        kvc::TStringList names;
        kvc::TStringList values;
        ini.ReadSections(names);
        for (int i = 0; i < names.Count(); ++i) {
            ini.ReadSectionValues(names[i], values);
            benchmark::DoNotOptimize(ini.ReadString(names[i], "computername", ""));
            benchmark::DoNotOptimize(ini.ReadInteger(names[i], "ServerPort", 0));
            benchmark::DoNotOptimize(ini.ReadString(names[i], "PATH", ""));
        }
    }
    state.SetComplexityN(sections);
}
BENCHMARK(BM_ReadProfileFile)
    ->RangeMultiplier(4)
    ->Range(10, 1000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

} // namespace
