// JSON reading and writing against RapidJSON (DOM parse, Writer) on three documents made here:
// a mixed API-like document of a few hundred KB, a number-heavy array and a string-heavy
// document. Our reader takes UTF-16: "parse" counts the UTF-8 to UTF-16 conversion of the
// input, "parse_utf16" reads text already converted. Our writer produces UTF-16, so "write"
// counts the conversion of its output to UTF-8 as well. Each figure is printed at the end as a
// ratio to RapidJSON's time for the same document, measured in the same run. The ratios use
// CPU time, which a busy machine disturbs far less than wall time.
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "tool/value/json.h"
#include "tool/text/string.h"
#include "tool/text/string_convert.h"
#include "tool/value/value.h"

namespace {

std::string api_document() {
  std::mt19937 random(7);
  const char* names[] = {"Ada", "Bruno", "Chiara", "Dmitri", "Élodie", "Fumiko", "Gökhan", "Hana"};
  const char* tags[] = {"admin", "beta", "billing", "support", "ops", "design"};
  std::string out = "{\"status\":\"ok\",\"page\":{\"number\":1,\"size\":1500,\"total\":123456},\"items\":[";
  for (int i = 0; i < 1500; ++i) {
    char buffer[512];
    unsigned r = unsigned(random());
    std::snprintf(buffer, sizeof buffer,
                  "%s{\"id\":%d,\"uuid\":\"%08x-%04x-4%03x\",\"name\":\"%s %d\",\"email\":\"user%d@example.org\","
                  "\"active\":%s,\"score\":%.3f,\"balance\":%d.%02d,\"manager\":%s,\"tags\":[\"%s\",\"%s\"],"
                  "\"address\":{\"street\":\"%d Long Road\",\"city\":\"Springfield\",\"zip\":\"%05d\"}}",
                  i ? "," : "", i, r, r & 0xFFFF, r & 0xFFF, names[r % 8], i, i, r & 1 ? "true" : "false",
                  (r % 100000) / 1000.0, int(r % 100000), int(r % 100), r & 2 ? "null" : "{\"id\":7}", tags[r % 6],
                  tags[(r >> 3) % 6], int(r % 900), int(r % 99999));
    out += buffer;
  }
  return out + "]}";
}

std::string number_document() {
  std::mt19937 random(11);
  std::string out = "[";
  for (int i = 0; i < 100000; ++i) {
    char buffer[64];
    unsigned r = unsigned(random());
    if (i % 2)
      std::snprintf(buffer, sizeof buffer, ",%d", int(r) - 0x40000000);
    else
      std::snprintf(buffer, sizeof buffer, "%s%.17g", i ? "," : "", double(r) / 3.7e5);
    out += buffer;
  }
  return out + "]";
}

std::string string_document() {
  std::mt19937 random(13);
  const char* words[] = {"lorem", "ipsum", "dolor", "sit", "amet", "καλημέρα", "日本語", "\\\"quoted\\\"",
                         "tab\\there", "line\\nbreak", "\\u00e9t\\u00e9", "emoji \\ud83d\\ude00"};
  std::string out = "[";
  for (int i = 0; i < 4000; ++i) {
    out += i ? ",\"" : "\"";
    for (int w = 0; w < 12; ++w) {
      if (w) out += ' ';
      out += words[random() % 12];
    }
    out += '"';
  }
  return out + "]";
}

const std::string& document(int which) {
  static const std::string documents[] = {api_document(), number_document(), string_document()};
  return documents[which];
}

const char* const document_names[] = {"api", "numbers", "strings"};

tool::ustring to_utf16(const std::string& s) {
  return tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
}

void set_label(benchmark::State& state) {
  state.SetLabel(document_names[state.range(0)]);
  state.SetBytesProcessed(int64_t(state.iterations() * document(int(state.range(0))).size()));
}

void rapidjson_parse(benchmark::State& state) {
  const std::string& text = document(int(state.range(0)));
  for (auto _ : state) {
    rapidjson::Document d;
    d.Parse(text.data(), text.size());
    benchmark::DoNotOptimize(d.IsObject());
  }
  set_label(state);
}

void tool_parse(benchmark::State& state) {
  const std::string& text = document(int(state.range(0)));
  for (auto _ : state) {
    tool::ustring wide = to_utf16(text);
    tool::wchars in = wide.to_slice();
    tool::value v = tool::xjson::parse(in);
    benchmark::DoNotOptimize(v.type());
  }
  set_label(state);
}

void tool_parse_utf16(benchmark::State& state) {
  tool::ustring wide = to_utf16(document(int(state.range(0))));
  for (auto _ : state) {
    tool::wchars in = wide.to_slice();
    tool::value v = tool::xjson::parse(in);
    benchmark::DoNotOptimize(v.type());
  }
  set_label(state);
}

void rapidjson_write(benchmark::State& state) {
  const std::string& text = document(int(state.range(0)));
  rapidjson::Document d;
  d.Parse(text.data(), text.size());
  for (auto _ : state) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    d.Accept(writer);
    benchmark::DoNotOptimize(buffer.GetSize());
  }
  set_label(state);
}

void tool_write(benchmark::State& state) {
  tool::ustring wide = to_utf16(document(int(state.range(0))));
  tool::wchars in = wide.to_slice();
  tool::value v = tool::xjson::parse(in);
  for (auto _ : state) {
    tool::string out;
    tool::wide_to_ansi(out, tool::xjson::emit(v));  // the system code page is UTF-8
    benchmark::DoNotOptimize(out.length());
  }
  set_label(state);
}

}  // namespace

BENCHMARK(rapidjson_parse)->DenseRange(0, 2);
BENCHMARK(tool_parse)->DenseRange(0, 2);
BENCHMARK(tool_parse_utf16)->DenseRange(0, 2);
BENCHMARK(rapidjson_write)->DenseRange(0, 2);
BENCHMARK(tool_write)->DenseRange(0, 2);

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& times) {
    std::printf("to RapidJSON\n");
    for (int d = 0; d < 3; ++d) {
      auto n = [&](const char* name) { return std::string(name) + "/" + std::to_string(d); };
      std::string doc = document_names[d];
      times.print_ratio((doc + " parse").c_str(), n("tool_parse"), n("rapidjson_parse"));
      times.print_ratio((doc + " parse_utf16").c_str(), n("tool_parse_utf16"), n("rapidjson_parse"));
      times.print_ratio((doc + " write").c_str(), n("tool_write"), n("rapidjson_write"));
    }
  });
}
