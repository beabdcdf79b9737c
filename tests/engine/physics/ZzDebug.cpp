/*
 * Measures ray and box queries against a large merged tile map and prints the figures; nothing
 * here is asserted. Both tests build the same 2000 x 50 map from the same seed, merge it into a
 * TilemapCollider and sync it into Box2D. Tree times physics.raycast and prints tree statistics,
 * while Parts times bare Box2D calls.
 */
#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/TileMerger.h"
#include <chrono>
#include <cstdio>
using namespace cloudhop;
struct Dbg : PhysicsFixture {};
TEST_F(Dbg, Tree) {
  std::vector<uint8_t> cells(2000*50, 0);
  // Ground fills rows 47 to 49, with a gap of 4 columns (33 to 36, then 70 to 73) in every 37.
  for (int x=0;x<2000;++x) if (x%37<33) for (int y=47;y<50;++y) cells[y*2000+x]=1;
  uint32_t s=12345; auto nx=[&]{return s=s*1664525u+1013904223u;};
  // Platforms are 3 to 8 cells long and start at column 1989 at most, so the last cell is 1996 and
  // no row overflows. They lie in rows 10 to 43, clear of the ground.
  for (int i=0;i<400;++i){int x=nx()%1990, y=10+nx()%34, l=3+nx()%6; for(int k=0;k<l;++k) cells[y*2000+x+k]=1;}
  auto rects = TileMerger::merge(cells,2000,50);
  auto& map = world.create("G").add<TilemapCollider>();
  // Grid rows count down while world y points up, so the centre's y is negated: x 0, y 47, 33 x 3
  // becomes centre (16.5, -48.5), with its top at -47.
  for (auto& r: rects) map.rects.push_back({{r.x+r.w*0.5f, -(r.y+r.h*0.5f)},{float(r.w),float(r.h)}});
  physics.sync();
  auto& b2 = physics.impl().b2;
  printf("rects %zu height %d balance %d quality %f proxies %d\n", rects.size(), b2.GetTreeHeight(), b2.GetTreeBalance(), b2.GetTreeQuality(), b2.GetProxyCount());
  steps(1);
  printf("after step: height %d quality %f\n", b2.GetTreeHeight(), b2.GetTreeQuality());
  auto t0=std::chrono::steady_clock::now(); int hits=0;
  // Rays start between 0.015 and about 30 above the ground top. The time includes drawing the
  // random numbers.
  for (int i=0;i<200000;++i){ float x = (nx()%200000)/100.f; float y=-47+0.015f+(nx()%3000)/100.f; hits += (bool)physics.raycast({x,y},{0,-1},0.5f,kAll);}
  auto t1=std::chrono::steady_clock::now();
  printf("ns/ray %f hits %d\n", std::chrono::duration<double,std::nano>(t1-t0).count()/200000, hits);
}
struct NullQ : b2QueryCallback { int n=0; bool ReportFixture(b2Fixture*) override { ++n; return true; } };
// Returning the fraction clips the ray to this hit, so Box2D goes on looking only for nearer ones.
struct NullR : b2RayCastCallback { int n=0; float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float f) override { ++n; return f; } };
TEST_F(Dbg, Parts) {
  std::vector<uint8_t> cells(2000*50, 0);
  for (int x=0;x<2000;++x) if (x%37<33) for (int y=47;y<50;++y) cells[y*2000+x]=1;
  uint32_t s=12345; auto nx=[&]{return s=s*1664525u+1013904223u;};
  for (int i=0;i<400;++i){int x=nx()%1990, y=10+nx()%34, l=3+nx()%6; for(int k=0;k<l;++k) cells[y*2000+x+k]=1;}
  auto rects = TileMerger::merge(cells,2000,50);
  auto& map = world.create("G").add<TilemapCollider>();
  for (auto& r: rects) map.rects.push_back({{r.x+r.w*0.5f, -(r.y+r.h*0.5f)},{float(r.w),float(r.h)}});
  physics.sync();
  auto& b2 = physics.impl().b2;
  // Points are drawn before the clock starts; 4096 is a power of two, so i&4095 cycles through
  // them.
  std::vector<b2Vec2> pts; for (int i=0;i<4096;++i){ float x = (nx()%200000)/100.f; float y=-47+0.015f+(nx()%3000)/100.f; pts.push_back({x,y}); }
  NullQ q; NullR r;
  auto t0=std::chrono::steady_clock::now();
  for (int i=0;i<200000;++i){ b2AABB a; a.lowerBound=a.upperBound=pts[i&4095]; b2.QueryAABB(&q,a);} 
  auto t1=std::chrono::steady_clock::now();
  for (int i=0;i<200000;++i){ b2Vec2 p=pts[i&4095]; b2.RayCast(&r,p,p+b2Vec2(0,-0.5f));} 
  auto t2=std::chrono::steady_clock::now();
  // volatile keeps the compiler from removing the additions.
  volatile double acc=0; for (int i=0;i<200000000;++i) acc = acc + 1.0;
  auto t3=std::chrono::steady_clock::now();
  printf("query %f ns (%d)  ray %f ns (%d)  200M adds %f ms\n", std::chrono::duration<double,std::nano>(t1-t0).count()/200000, q.n, std::chrono::duration<double,std::nano>(t2-t1).count()/200000, r.n, std::chrono::duration<double,std::milli>(t3-t2).count());
}
