/* The floating-point benchmark: kernels typical of programs that compute
   with doubles on the x87 (a Mandelbrot tile, an n-body simulation, a matrix
   multiply, polynomial evaluation, a loop of distances, conversions between
   reals and integers), built twice from this one file like the integer
   benchmark: as a guest for Tarn (entry WinMain, result through ExitProcess)
   and natively for i386 Linux (entry main, result as the exit status).

   Both builds must compute bit for bit the same thing, so that the runner
   can tell from the exit status that they did the same work:
   - main sets the control word to 0x027F (53-bit precision, exceptions
     masked, round to nearest), under which the processor rounds every
     result to double as Tarn's doubles do;
   - every value stays in the normal double range, where the processor's
     wider exponent changes nothing;
   - nothing is computed in float: single precision appears only as storage
     (a volatile buffer), whose stores do the rounding in both builds;
   - no sine, cosine or other transcendental: the library's and the
     processor's may differ in the last bit. Square roots and quotients are
     correctly rounded on both.

   Freestanding as the integer benchmark is: no library calls, no loops that
   a compiler turns into memset or memcpy, all data in globals (the guest
   stack is 4096 bytes) and no recursion. */

/* A shortened build (BENCH_SHORTEN, a divisor) runs each kernel fewer times,
   for counting host instructions under a simulator. */
#ifndef BENCH_SHORTEN
#define BENCH_SHORTEN 1
#endif
#define SHORTENED(n) ((n) / BENCH_SHORTEN > 0 ? (n) / BENCH_SHORTEN : 1)

/* How often each kernel runs; sized for about 0.2 s natively. */
#define MANDEL_WIDTH 64
#define MANDEL_HEIGHT 48
#define MANDEL_LIMIT 256
#define MANDEL_ROUNDS SHORTENED(16)
#define BODY_COUNT 5
#define BODY_STEPS SHORTENED(150000)
#define MATRIX_SIZE 32
#define MATRIX_ROUNDS SHORTENED(480)
#define POLY_DEGREE 12
#define POLY_POINTS 4096
#define POLY_ROUNDS SHORTENED(180)
#define POINT_COUNT 160
#define POINT_ROUNDS SHORTENED(150)
#define SAMPLE_COUNT 4096
#define SAMPLE_ROUNDS SHORTENED(44)

typedef unsigned int u32;
typedef unsigned char u8;

/* Read at run time so that no compiler can fold the work away. */
volatile u32 BenchSeed = 0x9E3779B9u;
double MandelCentreR = -0.745, MandelCentreI = 0.11, MandelStep = 0.049;
double BodyStep = 0.01;
double SampleGain = 0.7071;
/* The full checksum, for a reader with a debugger; the exit status only
   carries it folded to one byte. */
volatile u32 BenchChecksum;

static u32 Random(u32 *state) {
  *state = *state * 1103515245u + 12345u;
  return *state >> 8;
}

/* A pseudo-random double in [-0.5, 0.5), exact in 16 bits. */
static double RandomReal(u32 *state) { return (double)(int)(Random(state) & 0xFFFF) / 65536.0 - 0.5; }

static u32 Mix(u32 checksum, u32 value) { return ((checksum << 5) | (checksum >> 27)) ^ value; }

/* Folds all 64 bits of a double; the store rounds nothing, the value is a
   double already. */
static u32 MixDouble(u32 checksum, double value) {
  union {
    double d;
    u32 w[2];
  } bits;
  bits.d = value;
  return Mix(Mix(checksum, bits.w[0]), bits.w[1]);
}

/* The Mandelbrot set on a tile, zoomed a little further towards a point on
   its edge in each round: the escape counts and where each escaping point
   landed. */
static u8 MandelCounts[MANDEL_HEIGHT][MANDEL_WIDTH];

static u32 MandelbrotKernel(void) {
  u32 checksum = 0, row, column, round, n;
  double step, ci, cr, zr, zi, zr2, zi2;
  for (round = 0; round < MANDEL_ROUNDS; round++) {
    step = MandelStep * (1.0 - round * (1.0 / 32));
    for (row = 0; row < MANDEL_HEIGHT; row++) {
      ci = MandelCentreI + ((int)row - MANDEL_HEIGHT / 2) * step;
      for (column = 0; column < MANDEL_WIDTH; column++) {
        cr = MandelCentreR + ((int)column - MANDEL_WIDTH / 2) * step;
        zr = cr;
        zi = ci;
        zr2 = zr * zr;
        zi2 = zi * zi;
        for (n = 0; n < MANDEL_LIMIT && zr2 + zi2 <= 4.0; n++) {
          zi = 2.0 * zr * zi + ci;
          zr = zr2 - zi2 + cr;
          zr2 = zr * zr;
          zi2 = zi * zi;
        }
        MandelCounts[row][column] = (u8)n;
        checksum += n;
        if (n < MANDEL_LIMIT) checksum = MixDouble(checksum, zr2 + zi2);
      }
    }
  }
  return checksum;
}

/* An n-body step loop: five bodies under gravity, every pair's pull through
   a square root, then the total energy. */
struct Body {
  double x, y, z, vx, vy, vz, mass;
};
static struct Body Bodies[BODY_COUNT];

static double Sqrt(double x) {
  /* The x87 instruction itself: a freestanding build would call sqrt(). */
  __asm__("fsqrt" : "+t"(x));
  return x;
}

static void AdvanceBodies(double dt) {
  u32 i, j;
  double dx, dy, dz, d2, magnitude;
  for (i = 0; i < BODY_COUNT; i++) {
    for (j = i + 1; j < BODY_COUNT; j++) {
      dx = Bodies[i].x - Bodies[j].x;
      dy = Bodies[i].y - Bodies[j].y;
      dz = Bodies[i].z - Bodies[j].z;
      d2 = dx * dx + dy * dy + dz * dz;
      magnitude = dt / (d2 * Sqrt(d2));
      Bodies[i].vx -= dx * Bodies[j].mass * magnitude;
      Bodies[i].vy -= dy * Bodies[j].mass * magnitude;
      Bodies[i].vz -= dz * Bodies[j].mass * magnitude;
      Bodies[j].vx += dx * Bodies[i].mass * magnitude;
      Bodies[j].vy += dy * Bodies[i].mass * magnitude;
      Bodies[j].vz += dz * Bodies[i].mass * magnitude;
    }
  }
  for (i = 0; i < BODY_COUNT; i++) {
    Bodies[i].x += dt * Bodies[i].vx;
    Bodies[i].y += dt * Bodies[i].vy;
    Bodies[i].z += dt * Bodies[i].vz;
  }
}

static double BodyEnergy(void) {
  u32 i, j;
  double dx, dy, dz, energy = 0;
  for (i = 0; i < BODY_COUNT; i++) {
    energy += 0.5 * Bodies[i].mass *
              (Bodies[i].vx * Bodies[i].vx + Bodies[i].vy * Bodies[i].vy + Bodies[i].vz * Bodies[i].vz);
    for (j = i + 1; j < BODY_COUNT; j++) {
      dx = Bodies[i].x - Bodies[j].x;
      dy = Bodies[i].y - Bodies[j].y;
      dz = Bodies[i].z - Bodies[j].z;
      energy -= Bodies[i].mass * Bodies[j].mass / Sqrt(dx * dx + dy * dy + dz * dz);
    }
  }
  return energy;
}

static u32 BodyKernel(u32 *random) {
  u32 i, step, checksum = 0;
  /* A heavy body at rest in the middle, four light ones on rough orbits. */
  for (i = 0; i < BODY_COUNT; i++) {
    Bodies[i].x = i == 0 ? 0.0 : (double)i + RandomReal(random) * 0.25;
    Bodies[i].y = i == 0 ? 0.0 : RandomReal(random);
    Bodies[i].z = i == 0 ? 0.0 : RandomReal(random) * 0.1;
    Bodies[i].vx = i == 0 ? 0.0 : RandomReal(random) * 0.1;
    Bodies[i].vy = i == 0 ? 0.0 : 6.0 / Sqrt((double)i) + RandomReal(random) * 0.1;
    Bodies[i].vz = i == 0 ? 0.0 : RandomReal(random) * 0.05;
    Bodies[i].mass = i == 0 ? 39.0 : 0.01 + (RandomReal(random) + 0.5) * 0.02;
  }
  checksum = MixDouble(checksum, BodyEnergy());
  for (step = 0; step < BODY_STEPS; step++) AdvanceBodies(BodyStep);
  checksum = MixDouble(checksum, BodyEnergy());
  for (i = 0; i < BODY_COUNT; i++) checksum = MixDouble(MixDouble(checksum, Bodies[i].x), Bodies[i].vy);
  return checksum;
}

/* Matrix products B <- A B + D/2 round after round (D the identity); A is
   small enough that B settles instead of growing. */
static double MatrixA[MATRIX_SIZE][MATRIX_SIZE];
static double MatrixB[MATRIX_SIZE][MATRIX_SIZE];
static double MatrixC[MATRIX_SIZE][MATRIX_SIZE];

static u32 MatrixKernel(u32 *random) {
  u32 i, j, k, round, checksum = 0;
  double sum;
  for (i = 0; i < MATRIX_SIZE; i++) {
    for (j = 0; j < MATRIX_SIZE; j++) {
      MatrixA[i][j] = RandomReal(random) * (3.0 / MATRIX_SIZE);
      MatrixB[i][j] = RandomReal(random);
    }
  }
  for (round = 0; round < MATRIX_ROUNDS; round++) {
    for (i = 0; i < MATRIX_SIZE; i++) {
      for (j = 0; j < MATRIX_SIZE; j++) {
        sum = i == j ? 0.5 : 0.0;
        for (k = 0; k < MATRIX_SIZE; k++) sum += MatrixA[i][k] * MatrixB[k][j];
        MatrixC[i][j] = sum;
      }
    }
    for (i = 0; i < MATRIX_SIZE; i++)
      for (j = 0; j < MATRIX_SIZE; j++) MatrixB[i][j] = MatrixC[(i + round) % MATRIX_SIZE][j];
    checksum = MixDouble(checksum, MatrixB[round % MATRIX_SIZE][(round * 7) % MATRIX_SIZE]);
  }
  for (i = 0; i < MATRIX_SIZE; i++) checksum = MixDouble(checksum, MatrixB[i][i]);
  return checksum;
}

/* A polynomial by Horner's scheme over [-1, 1], and a rational function
   (the ratio of two such), summed. */
static double Coefficients[POLY_DEGREE + 1];
static double Denominator[POLY_DEGREE + 1];

static u32 PolynomialKernel(u32 *random) {
  u32 i, c, round, checksum = 0;
  double x, p, q, sum, rational;
  for (c = 0; c <= POLY_DEGREE; c++) {
    Coefficients[c] = RandomReal(random) / (double)(c + 1);
    /* 2 + a small rest: the denominator never comes near zero on [-1, 1]. */
    Denominator[c] = c == 0 ? 2.0 : RandomReal(random) * 0.1;
  }
  for (round = 0; round < POLY_ROUNDS; round++) {
    sum = 0;
    rational = 0;
    for (i = 0; i < POLY_POINTS; i++) {
      x = -1.0 + (double)i * (2.0 / POLY_POINTS) + round * (1.0 / (POLY_POINTS * POLY_ROUNDS));
      p = Coefficients[POLY_DEGREE];
      q = Denominator[POLY_DEGREE];
      for (c = POLY_DEGREE; c > 0; c--) {
        p = p * x + Coefficients[c - 1];
        q = q * x + Denominator[c - 1];
      }
      sum += p;
      rational += p / q;
    }
    checksum = MixDouble(MixDouble(checksum, sum), rational);
  }
  return checksum;
}

/* Distances between every pair of points in space: their total, and each
   point's nearest neighbour, with the points on a random walk between
   rounds. */
static double PointX[POINT_COUNT], PointY[POINT_COUNT], PointZ[POINT_COUNT];
static u32 Nearest[POINT_COUNT];

static u32 DistanceKernel(u32 *random) {
  u32 i, j, round, checksum = 0;
  double dx, dy, dz, d, total, closest;
  for (i = 0; i < POINT_COUNT; i++) {
    PointX[i] = RandomReal(random) * 100.0;
    PointY[i] = RandomReal(random) * 100.0;
    PointZ[i] = RandomReal(random) * 10.0;
  }
  for (round = 0; round < POINT_ROUNDS; round++) {
    total = 0;
    for (i = 0; i < POINT_COUNT; i++) {
      closest = 1e30;
      Nearest[i] = i;
      for (j = 0; j < POINT_COUNT; j++) {
        if (j == i) continue;
        dx = PointX[i] - PointX[j];
        dy = PointY[i] - PointY[j];
        dz = PointZ[i] - PointZ[j];
        d = Sqrt(dx * dx + dy * dy + dz * dz);
        total += d;
        if (d < closest) {
          closest = d;
          Nearest[i] = j;
        }
      }
    }
    for (i = 0; i < POINT_COUNT; i++) {
      checksum = Mix(checksum, Nearest[i]);
      PointX[i] += RandomReal(random);
      PointY[i] += RandomReal(random);
    }
    checksum = MixDouble(checksum, total);
  }
  return checksum;
}

/* Conversions as in audio and pixel code: 16-bit samples to doubles, a gain,
   single-precision storage, then back to clamped 16-bit samples, to 8-bit
   levels, to 16.16 fixed point and to 64-bit integers. */
static short Samples[SAMPLE_COUNT];
/* Volatile so that each value is rounded to single precision by its store
   and read back from memory in both builds. */
static volatile float Mixed[SAMPLE_COUNT];
static u8 Levels[SAMPLE_COUNT];

static u32 ConversionKernel(u32 *random) {
  u32 i, round, checksum = 0;
  int fixed;
  long long wide, wideSum = 0;
  double v, gain = SampleGain;
  for (i = 0; i < SAMPLE_COUNT; i++) Samples[i] = (short)(Random(random) & 0xFFFF);
  for (round = 0; round < SAMPLE_ROUNDS; round++) {
    for (i = 0; i < SAMPLE_COUNT; i++) Mixed[i] = (float)((double)Samples[i] * gain + (double)(int)round);
    for (i = 0; i < SAMPLE_COUNT; i++) {
      v = (double)Mixed[i] * 1.25;
      if (v > 32767.0) v = 32767.0;
      if (v < -32768.0) v = -32768.0;
      Samples[i] = (short)v;
      Levels[i] = (u8)(int)((v + 32768.0) * (255.0 / 65535.0));
      fixed = (int)(v * 65536.0 / 1024.0);
      wide = (long long)(v * 4294967296.0);
      wideSum += wide >> 16; /* the sum stays below 2^53, exact as a double */
      checksum = Mix(checksum, (u32)fixed + Levels[i]);
    }
    checksum = Mix(Mix(checksum, (u32)wideSum), (u32)(wideSum >> 32));
    checksum = MixDouble(checksum, (double)wideSum);
    gain = gain * 0.999 + 0.0005;
  }
  return checksum;
}

/* Precision control 53 bits, all exceptions masked, rounding to nearest. */
static void UseDoublePrecision(void) {
  unsigned short control = 0x027F;
  __asm__ volatile("fldcw %0" : : "m"(control) : "memory");
}

static u32 RunBenchmark(void) {
  u32 random = BenchSeed;
  u32 checksum = 0;
  UseDoublePrecision();
  checksum = Mix(checksum, MandelbrotKernel());
  checksum = Mix(checksum, BodyKernel(&random));
  checksum = Mix(checksum, MatrixKernel(&random));
  checksum = Mix(checksum, PolynomialKernel(&random));
  checksum = Mix(checksum, DistanceKernel(&random));
  checksum = Mix(checksum, ConversionKernel(&random));
  BenchChecksum = checksum;
  return checksum;
}

/* The xor of the checksum's four bytes moved into 1..249, clear of 0 and of
   the statuses with which Tarn reports its own stops. */
static int ExitStatus(u32 checksum) {
  return (int)(1 + ((checksum ^ (checksum >> 8) ^ (checksum >> 16) ^ (checksum >> 24)) & 0xFF) % 249);
}

#ifdef _WIN32
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)instance;
  (void)previous;
  (void)commandLine;
  (void)show;
  ExitProcess((UINT)ExitStatus(RunBenchmark()));
  return 0;
}
#else
int main(void) { return ExitStatus(RunBenchmark()); }
#endif
