// An ordinary C++ program: objects built before main and destroyed after
// it, strings, vectors, a map, string streams, virtual calls and exceptions
// thrown through several functions and caught by type.
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Announcer {
  std::string name;
  explicit Announcer(const char* n) : name(n) { std::printf("constructed %s\n", name.c_str()); }
  ~Announcer() { std::printf("destroyed %s\n", name.c_str()); }
};

Announcer First("first static");
Announcer Second("second static");

struct Shape {
  virtual ~Shape() = default;
  virtual double Area() const = 0;
  virtual std::string Name() const { return "shape"; }
};

struct Rectangle : Shape {
  double w, h;
  Rectangle(double width, double height) : w(width), h(height) {}
  double Area() const override { return w * h; }
  std::string Name() const override { return "rectangle"; }
};

struct Circle : Shape {
  double r;
  explicit Circle(double radius) : r(radius) {}
  double Area() const override { return 3.14159265358979 * r * r; }
};

struct ParseError : std::runtime_error {
  int position;
  ParseError(const std::string& what, int at) : std::runtime_error(what), position(at) {}
};

int Digit(char c, int at) {
  if (c < '0' || c > '9') throw ParseError(std::string("not a digit: ") + c, at);
  return c - '0';
}

int Parse(const std::string& text) {
  int value = 0;
  for (size_t i = 0; i < text.size(); ++i) value = value * 10 + Digit(text[i], static_cast<int>(i));
  return value;
}

}  // namespace

int main() {
  std::vector<std::unique_ptr<Shape>> shapes;
  shapes.push_back(std::make_unique<Rectangle>(3, 4));
  shapes.push_back(std::make_unique<Circle>(1.5));
  shapes.push_back(std::make_unique<Rectangle>(0.5, 10));
  double total = 0;
  for (const auto& shape : shapes) {
    std::ostringstream line;
    line.precision(4);
    line << shape->Name() << " of area " << shape->Area();
    std::cout << line.str() << '\n';
    total += shape->Area();
  }

  std::map<std::string, int> parsed;
  int failures = 0;
  for (const char* text : {"123", "4x6", "2024", "", "99z"}) {
    try {
      parsed[text] = Parse(text);
    } catch (const ParseError& error) {
      ++failures;
      std::cout << "\"" << text << "\": " << error.what() << " at " << error.position << '\n';
    }
  }
  for (const auto& [text, value] : parsed) std::cout << "[" << text << "] = " << value << '\n';

  try {
    std::vector<int> small(3);
    small.at(7) = 1;
  } catch (const std::out_of_range&) {
    std::cout << "out_of_range caught\n";
  }

  std::ostringstream summary;
  summary << "total area " << static_cast<int>(total) << ", " << failures << " failures";
  std::string text = summary.str();
  std::cout << text << std::endl;
  return static_cast<int>(text.size());
}
